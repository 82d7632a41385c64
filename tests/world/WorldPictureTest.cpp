// Draws the start of a level headless: six stacked, tinted ramps under a world camera with
// rain falling, and checks a few pixels; with ARCHER_WORLD_PNG set it also writes the
// frame there to look at.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "WorldFixture.h"
#include "content/Ramp.h"
#include "content/WorldEffects.h"
#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"

namespace {

using engine::Vec3;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Screen y counts up from the bottom while surface rows run down from the top, hence the flip: on
// a surface 1280 high, screen y 0 reads row 1279. A missing surface or a point outside it gives
// black, so a caller that expects darkness must pass a point that is on the screen.
Rgb pixelAt(engine::Graphics& gfx, const engine::Camera& cam, Vec3 world) {
    SDL_Surface* s = gfx.offscreen();
    const Vec3 sp = cam.worldToScreenPoint(world);
    const int x = static_cast<int>(sp.x);
    const int y = s ? s->h - 1 - static_cast<int>(sp.y) : 0;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    // Rows are stepped by pitch, which is in bytes and may be more than w * 4.
    const auto* px = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {px[0], px[1], px[2]};
}

// A plain sum from 0 to 765; the limits of 200 and 40 below are on that scale.
int brightness(Rgb c) {
    return c.r + c.g + c.b;
}

TEST(WorldPicture, SixTintedRampsZigzagUpTheScreenInTheRain) {
    worldtest::World w;
    w.data.levels = {worldtest::plainLevel(3)};
    // The camera object already exists when this runs, and the driver's creation hook comes after
    // it, so the hook finds the effects set.
    GameController& gc = w.build([&](GameController& c) {
        auto& cam = w.cam->addComponent<engine::Camera>();
        cam.orthographicSize = 14.6f;  // the ramps' width fills the portrait screen
        cam.backgroundColor = engine::Color{0.55f, 0.78f, 0.95f};
        const content::WorldEffects fx = content::buildWorldEffects(w.scene(), *w.cam);
        c.rainEff = fx.rain;
        c.leavesEff = fx.leaves;
        c.smokeNinja = fx.smokeNinja;
        c.smokeSkullEnemyDie = fx.smokeSkullEnemyDie;
        c.goEffectShowCNV = fx.goEffectShowCNV;
    });
    w.frame();
    ASSERT_EQ(gc.listRamp.size(), 6u);
    // The first ramp stands only after a frame has run, so its height is read here. Placing the
    // camera 11.5 above it puts that ramp low in the picture and leaves room for the ones stacked
    // higher.
    w.cam->setPosition({0, gc.listRamp[0]->position().y + 11.5f, -10});
    gc.rainEff->play();
    w.run(1.0f);
    const auto& cam = *w.cam->getComponent<engine::Camera>();
    engine::Graphics& gfx = w.rt.system<engine::Graphics>();

    // The variable holds the full file name, not a folder.
    if (const char* out = std::getenv("ARCHER_WORLD_PNG")) {
        EXPECT_EQ(IMG_SavePNG(gfx.offscreen(), out), 0) << IMG_GetError();
    }

    EXPECT_GT(gc.rainEff->particleCount(), 50);
    // The middle of each ramp's body, a little below its grass.
    auto bodyOf = [&](size_t i) {
        const engine::GameObject& r = *gc.listRamp[i];
        return pixelAt(gfx, cam, r.transformPoint({0, content::kRampSurface - 0.9f, 0}));
    };
    const Rgb current = bodyOf(0);
    EXPECT_GT(current.r, current.b + 30) << "the current ramp's earth is warm brown";
    EXPECT_GT(brightness(current), 200);
    // Neighbours are compared with each other, so the tints may change as long as each ramp is
    // darker than the one before it.
    EXPECT_LT(brightness(bodyOf(1)), brightness(current));
    EXPECT_LT(brightness(bodyOf(2)), brightness(bodyOf(1)));
    EXPECT_LT(brightness(bodyOf(3)), 40) << "from the fourth ramp up they are dark shapes";
    // The grass lid of the current ramp.
    const Rgb grass =
        pixelAt(gfx, cam, gc.listRamp[0]->transformPoint({-2, content::kRampSurface - 0.1f, 0}));
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
}

// A size of 2 against 14.6 in the test above magnifies about seven times, so much of the ramp lies
// off the screen while the part in view must still be drawn.
TEST(WorldPicture, ACloseCameraDrawsARampManyTimesTheScreenWide) {
    worldtest::World w;
    GameController& gc = w.build(
        [&](GameController&) { w.cam->addComponent<engine::Camera>().orthographicSize = 2; });
    w.frame();
    const engine::GameObject& ramp = *gc.listRamp[0];
    const Vec3 body = ramp.transformPoint({-1.5f, content::kRampSurface - 1.2f, 0});
    w.cam->setPosition({body.x, body.y, -10});
    // Draws again from the new camera position; the sampled point now lies at the centre of the
    // view.
    w.frame();
    const auto& cam = *w.cam->getComponent<engine::Camera>();
    const Rgb earth = pixelAt(w.rt.system<engine::Graphics>(), cam, body);
    EXPECT_GT(earth.r, earth.b + 30);
}

}  // namespace
