// The shot drawn on the real play scene: a lit triple shot at full draw, then in flight.
// Checks that the three arrows fan out and that the fire shows on the main arrow only;
// with ARCHER_SHOT_PNG_DIR set it also writes draw.png and flight.png there to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "support/DuelFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

void keep(duel::Duel& d, const char* name) {
    const char* dir = std::getenv("ARCHER_SHOT_PNG_DIR");
    if (!dir) return;
    std::string error;
    EXPECT_TRUE(engine::saveScreenshot(d.rt.system<engine::Graphics>(),
                                       std::string(dir) + "/" + name, error))
        << error;
}

// Whether fire (bright orange) shows within `radius` pixels of world point `p`.
bool fireNear(duel::Duel& d, Vec3 p, int radius) {
    engine::PixelImage img;
    if (!engine::captureScreen(d.rt.system<engine::Graphics>(), img)) return false;
    const Vec3 s = d.cs().cam->worldToScreenPoint(p);
    for (int y = -radius; y <= radius; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            const engine::Color c =
                img.pixelFromBottom(static_cast<int>(s.x) + x, static_cast<int>(s.y) + y);
            if (c.r > 0.9f && c.g > 0.35f && c.g < 0.85f && c.b < 0.45f) return true;
        }
    }
    return false;
}

TEST(ShotPicture, ALitTripleShotFansOutAndOnlyTheMainArrowBurns) {
    // Small unless the pictures are wanted.
    const bool keepPictures = std::getenv("ARCHER_SHOT_PNG_DIR") != nullptr;
    duel::Duel d(keepPictures ? 360 : 144, keepPictures ? 640 : 256);
    // The colour and distance limits below are set on the software renderer's pixels; at
    // this tiny size OpenGL's sub-pixel placement moves the fire by a pixel or two.
    d.rt.system<engine::Graphics>().setOffscreenRenderer(engine::OffscreenRenderer::Software);
    d.startShooting();
    ArcherMan& a = d.archer();
    a.setFireArrow();
    a.prepareTripleArrow();
    const float r = 22 * engine::kDeg2Rad;
    const Vec3 drag{-180 * std::cos(r), -180 * std::sin(r), 0};
    for (int i = 0; i < 5; ++i) {
        d.aim(drag);
        d.frame();
    }
    keep(d, "draw.png");
    GameObject* arrows[3] = {&a.rg2D->gameObject(), &a.rg2DEx[0]->gameObject(),
                             &a.rg2DEx[1]->gameObject()};
    d.release();
    d.frames(14);
    keep(d, "flight.png");

    // Side by side along the flight, further apart the further they go.
    const Vec3 go = arrows[0]->position() - a.posLHand->position();
    const engine::Vec2 dir = engine::Vec2{go.x, go.y}.normalized();
    const engine::Vec2 side{-dir.y, dir.x};
    auto offset = [&](const GameObject* o) {
        const Vec3 v = o->position() - arrows[0]->position();
        return engine::dot({v.x, v.y}, side);
    };
    const float offA = offset(arrows[1]);
    const float offB = offset(arrows[2]);
    EXPECT_GT(std::fabs(offA), 0.2f);
    EXPECT_GT(std::fabs(offB), 0.2f);
    EXPECT_LT(offA * offB, 0) << "one on each side";
    const Vec3 fire = arrows[0]->getComponent<Arrow>()->particleFire->position();
    EXPECT_TRUE(fireNear(d, fire, 3)) << "the main arrow burns";
    for (int i = 1; i < 3; ++i) {
        const Vec3 p = arrows[i]->getComponent<Arrow>()->particleFire->position();
        EXPECT_FALSE(arrows[i]->getComponent<Arrow>()->particleFire->activeSelf());
        EXPECT_FALSE(fireNear(d, p, 1)) << "extra " << i << " does not";
    }
}

}  // namespace
