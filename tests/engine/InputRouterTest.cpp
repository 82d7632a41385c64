/*
 * Feeds hand-made SDL events to an input router and checks the pointer list and flags it collects
 * for a frame. Events go in through handle() and are fetched together by take(), so the order of
 * the pointer list follows the order of the calls. The mouse is expected as pointer 0 and fingers
 * as small numbers from 1, with positions in screen units measured from the bottom left. Quit is
 * the exception: it is asked of the router itself, not read from the frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/InputRouter.h"

namespace {

using engine::InputRouter;
using engine::PointerPhase;
using engine::Vec2;

// The default device id 0 stands for a real mouse. Passing SDL_TOUCH_MOUSEID instead makes the
// click one that SDL derived from a touch.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions from 0 to 1 with y running down, unlike the pixel
// positions of the mouse helpers. The default touch id only has to differ from SDL_MOUSE_TOUCHID,
// which marks touches derived from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A repeat other than 0 marks the key-downs sent while a key is held.
SDL_Event key(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(InputRouterTest, MousePixelsMapToBottomLeftScreenPointsClampedInTheBars) {
    struct Case {
        int screenW, screenH;
        int x, y;  // logical pixel, top-left origin (outside the screen: a letterbox bar)
        Vec2 expected;
    };
    // A pixel maps to its centre and y is turned over: pixel (0, 0) gives 0 + 0.5 and 1280 - 0.5 =
    // 1279.5. Clamping comes last and goes to the screen's edge, not to the last pixel's centre: x
    // = 800 gives 800.5, then 720, while y = 500 in the same row stays at 779.5.
    const Case cases[] = {
        {720, 1280, 0, 0, {0.5f, 1279.5f}},         // top-left pixel
        {720, 1280, 719, 1279, {719.5f, 0.5f}},     // bottom-right pixel
        {720, 1280, 360, 640, {360.5f, 639.5f}},    // centre
        {1080, 1920, 1079, 0, {1079.5f, 1919.5f}},  // top-right pixel of a 1080 x 1920 screen
        {720, 1280, 100, -80, {100.5f, 1280}},      // in the bar above: clamped to the top edge
        {720, 1280, -50, 1400, {0, 0}},             // below-left of the picture
        {720, 1280, 800, 500, {720, 779.5f}},       // in a side bar
    };
    for (const Case& c : cases) {
        InputRouter router(c.screenW, c.screenH);
        const Vec2 p = router.mouseToScreen(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
}

TEST(InputRouterTest, TheTopRightPixelOfA1080x1920ScreenIsTheCanvasCorner) {
    InputRouter router(1080, 1920);
    ASSERT_TRUE(router.handle(mouseButton(true, 1079, 0)));
    engine::FrameInput in;
    router.take(in);
    ASSERT_EQ(in.pointers.size(), 1u);
    // Canvas position = screen * (720 / width, 1280 / height) - (360, 640).
    const Vec2 s = in.pointers[0].position;
    // The half-pixel centre explains the tolerance: 1079.5 * 720 / 1080 - 360 is about 359.67, a
    // third of a unit short of the corner.
    EXPECT_NEAR(s.x * 720.0f / 1080.0f - 360, 360, 0.5f);
    EXPECT_NEAR(s.y * 1280.0f / 1920.0f - 640, 640, 0.5f);
}

TEST(InputRouterTest, FingersMapFromTheLetterboxedArea) {
    InputRouter router(720, 1280);
    // Fractions name points rather than pixels, so no half is added and 0 and 1 land exactly on
    // the edges. For (0.25, 0.75) that is 0.25 * 720 = 180 and (1 - 0.75) * 1280 = 320.
    const Vec2 a = router.fingerToScreen(0, 0);
    const Vec2 b = router.fingerToScreen(1, 1);
    const Vec2 c = router.fingerToScreen(0.25f, 0.75f);
    EXPECT_EQ(a, (Vec2{0, 1280}));
    EXPECT_EQ(b, (Vec2{720, 0}));
    EXPECT_EQ(c, (Vec2{180, 320}));
}

TEST(InputRouterTest, ATouchIsOnePointerEvenWhenSdlAlsoMakesAMouseClickOfIt) {
    InputRouter router(720, 1280);
    router.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // These three carry SDL's touch-mouse id and must leave no trace, or one tap would press
    // twice, once as pointer 1 and once as pointer 0.
    router.handle(mouseButton(true, 360, 640, SDL_TOUCH_MOUSEID));
    router.handle(mouseMove(370, 650, SDL_TOUCH_MOUSEID));
    router.handle(mouseButton(false, 370, 650, SDL_TOUCH_MOUSEID));
    router.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    // And a mouse click that SDL turned into a touch counts once, as the mouse.
    router.handle(finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    router.handle(mouseButton(true, 72, 128));
    router.handle(mouseButton(false, 72, 128));
    engine::FrameInput in;
    router.take(in);
    // Eight events leave four entries: down and up of the finger, then down and up of the mouse.
    ASSERT_EQ(in.pointers.size(), 4u);
    EXPECT_EQ(in.pointers[0].phase, PointerPhase::Down);
    EXPECT_EQ(in.pointers[0].pointerId, 1);
    EXPECT_EQ(in.pointers[1].phase, PointerPhase::Up);
    EXPECT_EQ(in.pointers[1].pointerId, 1);
    EXPECT_EQ(in.pointers[2].pointerId, 0);
    EXPECT_EQ(in.pointers[3].phase, PointerPhase::Up);
}

TEST(InputRouterTest, DragsAreTrackedByFingerAndOnlyAfterADown) {
    InputRouter router(720, 1280);
    router.handle(mouseMove(10, 10));                        // hovering: nothing
    router.handle(finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));  // a finger never seen going down
    // SDL's finger ids can be any number, so they are mapped to the lowest free pointer id: 900
    // becomes 1 and 901 becomes 2. Moving 901 first shows that a motion is matched by finger, not
    // by order of arrival.
    router.handle(finger(SDL_FINGERDOWN, 900, 0.1f, 0.5f));
    router.handle(finger(SDL_FINGERDOWN, 901, 0.9f, 0.5f));
    router.handle(finger(SDL_FINGERMOTION, 901, 0.8f, 0.5f));
    router.handle(finger(SDL_FINGERMOTION, 900, 0.2f, 0.5f));
    router.handle(finger(SDL_FINGERUP, 900, 0.2f, 0.5f));
    router.handle(finger(SDL_FINGERDOWN, 902, 0.5f, 0.1f));  // takes the freed id 1
    engine::FrameInput in;
    router.take(in);
    struct Expected {
        PointerPhase phase;
        int64_t id;
        float x;
    };
    // The x values are the fractions times 720, such as 0.1 * 720 = 72. The first two events add
    // nothing, since neither pointer was down.
    const Expected expected[] = {{PointerPhase::Down, 1, 72},  {PointerPhase::Down, 2, 648},
                                 {PointerPhase::Move, 2, 576}, {PointerPhase::Move, 1, 144},
                                 {PointerPhase::Up, 1, 144},   {PointerPhase::Down, 1, 360}};
    // This has to stop the test on a mismatch, because the loop indexes both lists by the expected
    // length.
    ASSERT_EQ(in.pointers.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(in.pointers[i].phase, expected[i].phase) << i;
        EXPECT_EQ(in.pointers[i].pointerId, expected[i].id) << i;
        EXPECT_FLOAT_EQ(in.pointers[i].position.x, expected[i].x) << i;
    }
}

TEST(InputRouterTest, LosingFocusLiftsPointersAndPauses) {
    InputRouter router(720, 1280);
    router.handle(mouseButton(true, 100, 100));
    router.handle(mouseMove(120, 100));
    router.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    router.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    engine::FrameInput in;
    router.take(in);
    EXPECT_TRUE(in.pause);
    // Three entries come from the events and two from the focus loss, which lifts the mouse first
    // and then the finger.
    ASSERT_EQ(in.pointers.size(), 5u);
    EXPECT_EQ(in.pointers[3].phase, PointerPhase::Up);
    EXPECT_EQ(in.pointers[3].pointerId, 0);
    // A focus event has no position, so the lift uses the last one known: the move to pixel 120,
    // centre 120.5, not the press at 100.
    EXPECT_FLOAT_EQ(in.pointers[3].position.x, 120.5f);
    EXPECT_EQ(in.pointers[4].phase, PointerPhase::Up);
    EXPECT_EQ(in.pointers[4].pointerId, 1);
    // The mouse button's up, arriving later, is not a second up.
    router.handle(mouseButton(false, 120, 100));
    // The same FrameInput is passed again, so an empty result also shows that the pointers and the
    // pause of the first take do not linger.
    router.take(in);
    EXPECT_TRUE(in.empty());
}

TEST(InputRouterTest, KeysAndAppEvents) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool back, pause, quit;
    };
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event term{};
    term.type = SDL_APP_TERMINATING;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Only the first press of a back key counts. Minimising pauses but hiding does not, and
    // terminating sets both pause and quit, so the flags are not exclusive.
    const Case cases[] = {
        {"escape", key(SDL_SCANCODE_ESCAPE), true, false, false},
        {"android back", key(SDL_SCANCODE_AC_BACK), true, false, false},
        {"a held key repeating", key(SDL_SCANCODE_ESCAPE, 1), false, false, false},
        {"another key", key(SDL_SCANCODE_SPACE), false, false, false},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), false, true, false},
        {"hidden and shown again at start-up", windowEvent(SDL_WINDOWEVENT_HIDDEN), false, false,
         false},
        {"background", bg, false, true, false},
        {"window closed", windowEvent(SDL_WINDOWEVENT_CLOSE), false, false, true},
        {"quit", quit, false, false, true},
        {"terminating", term, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new router for each row keeps a quit request or a held pointer from one case out of
        // the next.
        InputRouter router(720, 1280);
        router.handle(c.event);
        engine::FrameInput in;
        router.take(in);
        EXPECT_EQ(in.back, c.back);
        EXPECT_EQ(in.pause, c.pause);
        EXPECT_EQ(router.quitRequested(), c.quit);
    }
}

}  // namespace
