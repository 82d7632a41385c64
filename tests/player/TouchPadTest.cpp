// The touch pad: markers placed from screen pixels, the drag line, the three events, and
// nothing at all while the pad is hidden or not touched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LineRenderer.h"
#include "engine/ui/UiSystem.h"
#include "ui/PlaySceneFixture.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using engine::Vec3;
using playtest::PlayScene;

// The play scene with its HUD up, no archer, and listeners that write down what they hear.
struct Pad {
    explicit Pad(int w = 1080, int h = 1920) : p(w, h) {
        p.load();
        p.cs().taptoplay->setActive(false);
        p.cs().panelGamePlay->setActive(true);
        p.frame();
        // The pad on its own: the archer listens too (its release hides the markers), so
        // it leaves the scene here.
        p.archer().gameObject().destroy();
        p.frame();
        pad = TouchPad::Instance;
        pad->actPointerDown.connect([this] { log.push_back("down"); });
        pad->actPointerDrag.connect([this] { log.push_back("drag"); });
        pad->actPointerDrag.connect([this] { log.push_back("drag2"); });
        pad->actPointerUp.connect([this] { log.push_back("up"); });
    }
    void send(PointerPhase phase, Vec2 screen, int64_t finger = 1) {
        p.rt.queuePointer({phase, finger, screen});
        p.frame();
    }
    [[nodiscard]] engine::GameObject& p1() const { return *p.cs().p1; }
    [[nodiscard]] engine::GameObject& p2() const { return *p.cs().p2; }

    PlayScene p;
    TouchPad* pad = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

void expectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_EQ(got.z, 0) << what;
}

TEST(TouchPadTest, ScreenPixelsMapAroundTheWholePixelCentreInCanvasUnits) {
    struct Case {
        int w, h;
        Vec2 screen;
        Vec3 marker;
    };
    const Case cases[] = {
        {1080, 1920, {540, 960}, {0, 0, 0}},
        {1080, 1920, {1080, 1920}, {360, 640, 0}},
        {1080, 1920, {0, 0}, {-360, -640, 0}},
        {720, 1280, {720, 0}, {360, -640, 0}},
        // An odd width halves to 540: the pixel 540 is the centre.
        {1081, 1921, {540, 960}, {0, 0, 0}},
        {1081, 1921, {1081, 1921}, {541 * 720.0f / 1081, 961 * 1280.0f / 1921, 0}},
    };
    for (const Case& c : cases) {
        Pad pad(c.w, c.h);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " at (" +
                                 std::to_string(c.screen.x) + "," + std::to_string(c.screen.y) +
                                 ")";
        expectNear(pad.pad->screenToMarker(c.screen), c.marker, what);
        // Through the UI: a pointer going down there places the origin marker there.
        pad.send(PointerPhase::Down, c.screen);
        EXPECT_TRUE(pad.p1().activeSelf()) << what;
        expectNear(pad.p1().localPosition(), c.marker, what);
    }
}

TEST(TouchPadTest, ADragMovesTheDragMarkerAndTheLineThenReleaseTellsTheListeners) {
    Pad pad;
    pad.send(PointerPhase::Down, {300, 700});
    EXPECT_TRUE(pad.pad->touched);
    EXPECT_FALSE(pad.p2().activeSelf());
    pad.send(PointerPhase::Move, {420, 520});
    ASSERT_TRUE(pad.p2().activeSelf());
    expectNear(pad.p2().localPosition(), pad.pad->screenToMarker({420, 520}), "p2");
    expectNear(pad.p1().localPosition(), pad.pad->screenToMarker({300, 700}), "p1 stays");

    const engine::LineRenderer* line = pad.pad->lineRenderP2;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line, pad.p2().getComponent<engine::LineRenderer>());
    EXPECT_EQ(line->getPosition(0), pad.p2().position());
    EXPECT_EQ(line->getPosition(1), pad.p1().position());

    pad.send(PointerPhase::Up, {420, 520});
    EXPECT_FALSE(pad.pad->touched);
    EXPECT_EQ(pad.log, (Log{"down", "drag", "drag2", "up"}));
    // The pad itself leaves the markers up; the archer's release hides them.
    EXPECT_TRUE(pad.p1().activeSelf());
    EXPECT_TRUE(pad.p2().activeSelf());
}

TEST(TouchPadTest, ATapWithoutMovingShowsOnlyTheOriginMarker) {
    Pad pad;
    pad.send(PointerPhase::Down, {500, 900});
    pad.send(PointerPhase::Up, {500, 900});
    EXPECT_TRUE(pad.p1().activeSelf());
    EXPECT_FALSE(pad.p2().activeSelf());
    EXPECT_EQ(pad.log, (Log{"down", "up"}));
}

TEST(TouchPadTest, ADragWhileNotTouchedDoesNothing) {
    Pad pad;
    const Vec3 p2Before = pad.p2().localPosition();
    // Moving without a press, and after the release.
    pad.send(PointerPhase::Move, {100, 100});
    pad.send(PointerPhase::Down, {500, 900});
    pad.send(PointerPhase::Up, {500, 900});
    pad.send(PointerPhase::Move, {700, 300});
    // And a drag handed to the pad directly while it is not touched.
    engine::UiPointerEvent e;
    e.position = {800, 1500};
    pad.pad->onPointerDrag(e);
    EXPECT_FALSE(pad.p2().activeSelf());
    EXPECT_EQ(pad.p2().localPosition(), p2Before);
    EXPECT_EQ(pad.log, (Log{"down", "up"}));
}

TEST(TouchPadTest, AHiddenPadGetsNothing) {
    Pad pad;
    pad.pad->gameObject().setActive(false);
    pad.send(PointerPhase::Down, {300, 700});
    pad.send(PointerPhase::Move, {420, 520});
    pad.send(PointerPhase::Up, {420, 520});
    EXPECT_TRUE(pad.log.empty());
    EXPECT_FALSE(pad.p1().activeSelf());
    EXPECT_FALSE(pad.p2().activeSelf());
    EXPECT_FALSE(pad.pad->touched);

    // Shown again, it answers.
    pad.pad->gameObject().setActive(true);
    pad.send(PointerPhase::Down, {300, 700});
    EXPECT_EQ(pad.log, (Log{"down"}));
}

TEST(TouchPadTest, AListenerRemovedDuringItsEventIsNotCalledAgain) {
    Pad pad;
    int calls = 0;
    engine::Signal<>::Id id = 0;
    id = pad.pad->actPointerDown.connect([&] {
        ++calls;
        pad.pad->actPointerDown.disconnect(id);
    });
    pad.send(PointerPhase::Down, {300, 700});
    pad.send(PointerPhase::Up, {300, 700});
    pad.send(PointerPhase::Down, {300, 700});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pad.log, (Log{"down", "up", "down"}));
}

// Two people share the phone, one half each: a second finger on the same pad (a thumb, a
// palm) must not take over the drag of the first, which goes on and ends as it began.
TEST(TouchPadTest, ASecondFingerOnTheSamePadLeavesTheDragToTheFirst) {
    Pad pad;
    pad.send(PointerPhase::Down, {300, 700}, 1);
    pad.send(PointerPhase::Move, {250, 650}, 1);
    const Vec3 origin = pad.p1().localPosition();
    const Vec3 dragged = pad.p2().localPosition();
    pad.send(PointerPhase::Down, {700, 1200}, 2);
    pad.send(PointerPhase::Move, {800, 1300}, 2);
    expectNear(pad.p1().localPosition(), origin, "origin after the second finger");
    expectNear(pad.p2().localPosition(), dragged, "drag after the second finger");
    pad.send(PointerPhase::Up, {800, 1300}, 2);
    EXPECT_TRUE(pad.pad->touched) << "the first finger still draws";
    pad.send(PointerPhase::Move, {200, 600}, 1);
    pad.send(PointerPhase::Up, {200, 600}, 1);
    EXPECT_EQ(pad.log, (Log{"down", "drag", "drag2", "drag", "drag2", "up"}));
    // Once the first is up, any finger starts the next drag.
    pad.send(PointerPhase::Down, {500, 900}, 2);
    EXPECT_EQ(pad.log.back(), "down");
}

// A finger that came up while the pad was hidden held nothing: the next finger draws.
TEST(TouchPadTest, AFingerLiftedWhileThePadWasHiddenHoldsNothing) {
    Pad pad;
    pad.send(PointerPhase::Down, {300, 700}, 1);
    pad.pad->gameObject().setActive(false);
    pad.send(PointerPhase::Up, {300, 700}, 1);
    pad.pad->gameObject().setActive(true);
    pad.send(PointerPhase::Down, {400, 800}, 2);
    pad.send(PointerPhase::Move, {350, 750}, 2);
    EXPECT_EQ(pad.log, (Log{"down", "down", "drag", "drag2"}));
}

}  // namespace
