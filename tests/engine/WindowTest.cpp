// A real window on SDL's dummy video driver (ctest sets SDL_VIDEODRIVER=dummy): events
// pushed into SDL pass through SDL's own letterbox mapping and then ours.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Runtime.h"
#include "engine/Window.h"

namespace {

using engine::Vec2;

struct WindowTest : ::testing::Test {
    engine::Runtime rt;
    std::unique_ptr<engine::Window> window;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine::WindowConfig cfg;
        cfg.width = 450;
        cfg.height = 900;  // taller than 9:16: bars of 50 pixels above and below
        cfg.hidden = true;
        window = std::make_unique<engine::Window>(rt, cfg);
        ASSERT_TRUE(window->isOpen()) << window->error();
        // The window shrinks to fit the (dummy) display; set the size these tests assume.
        SDL_SetWindowSize(window->sdl(), 450, 900);
        window->pollEvents();
        engine::FrameInput ignored;
        window->input().take(ignored);
    }

    Vec2 clickAt(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(window->sdl());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        window->pollEvents();
        engine::FrameInput in;
        window->input().take(in);
        EXPECT_EQ(in.pointers.size(), 2u);
        return in.pointers.empty() ? Vec2{-1, -1} : in.pointers[0].position;
    }
};

TEST_F(WindowTest, WindowPixelsMapToScreenPixelsThroughTheLetterbox) {
    struct Case {
        int x, y;  // window pixel, top-left origin
        Vec2 screen;
    };
    // The picture is 450 x 800 at y 50..850: 1.6 screen pixels per window pixel.
    const Case cases[] = {
        {225, 450, {360.5f, 639.5f}},  // centre
        {0, 50, {0.5f, 1279.5f}},      // top-left of the picture
        {449, 849, {718.5f, 1.5f}},    // bottom-right of the picture
        {200, 10, {320.5f, 1280}},     // in the top bar: clamped to the top edge
        {200, 895, {320.5f, 0}},       // in the bottom bar
    };
    for (const Case& c : cases) {
        const Vec2 p = clickAt(c.x, c.y);
        EXPECT_NEAR(p.x, c.screen.x, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.screen.y, 1e-3f) << c.x << "," << c.y;
    }
}

TEST_F(WindowTest, ResizedWiderTheBarsMoveToTheSides) {
    SDL_SetWindowSize(window->sdl(), 900, 800);
    window->pollEvents();
    engine::FrameInput ignored;
    window->input().take(ignored);
    int w = 0, h = 0;
    window->outputSize(w, h);
    EXPECT_EQ(w, 900);
    // The picture is 450 x 800 at x 225..675.
    const Vec2 left = clickAt(100, 400);
    EXPECT_FLOAT_EQ(left.x, 0);
    EXPECT_FLOAT_EQ(left.y, 639.5f);
    const Vec2 mid = clickAt(450, 400);
    EXPECT_FLOAT_EQ(mid.x, 360.5f);
}

TEST_F(WindowTest, FingersAreNormalisedOverThePictureNotTheWindow) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.windowID = SDL_GetWindowID(window->sdl());
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 250.0f / 900.0f;  // a quarter of the way down the picture
    SDL_PushEvent(&e);
    window->pollEvents();
    engine::FrameInput in;
    window->input().take(in);
    ASSERT_EQ(in.pointers.size(), 1u);
    EXPECT_NEAR(in.pointers[0].position.x, 360, 0.5f);
    EXPECT_NEAR(in.pointers[0].position.y, 960, 0.5f);
    EXPECT_EQ(in.pointers[0].pointerId, 1);
}

TEST_F(WindowTest, GoingToTheBackgroundPausesAtOnceAndOnlyOnce) {
    int pauses = 0;
    rt.onPause.connect([&] { ++pauses; });
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);  // the filter runs here, on this thread, between frames
    EXPECT_EQ(pauses, 1);
    window->pollEvents();
    engine::FrameInput in;
    window->input().take(in);
    EXPECT_FALSE(in.pause);  // already delivered: the next frame does not pause again
}

}  // namespace
