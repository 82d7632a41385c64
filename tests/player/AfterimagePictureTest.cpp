// What the afterimage trail's snapshot camera sees of the player's archer in the real play
// scene: the whole archer, body and clothes, not only the bow. Its view is drawn to the
// screen in place of the world camera's and read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "player/EffectShaddow.h"
#include "support/DuelFixture.h"

namespace {

struct Counts {
    int drawn = 0;  // pixels with anything on them
    int green = 0;  // of the archer's green tunic and hood
};

Counts countPixels(engine::Runtime& rt) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(rt.system<engine::Graphics>().readPixels(px, w, h));
    Counts c;
    for (const uint32_t p : px) {
        const int r = static_cast<int>(p & 0xff), g = static_cast<int>((p >> 8) & 0xff),
                  b = static_cast<int>((p >> 16) & 0xff);
        if (r + g + b > 30) ++c.drawn;
        if (g > r + 40 && g > b + 40) ++c.green;
    }
    return c;
}

TEST(AfterimagePicture, TheSnapshotCameraSeesTheArchersBodyNotOnlyTheBow) {
    duel::Duel d(180, 320);
    d.startShooting();
    ASSERT_FALSE(HasFatalFailure());
    engine::GameObject* fx = d.rt.activeScene().find("EffectShaddow");
    ASSERT_NE(fx, nullptr);
    fx->setActive(true);
    auto* effect = fx->getComponent<EffectShaddow>();
    ASSERT_NE(effect, nullptr);
    d.frames(3);

    // The snapshot camera draws to the screen, on black, and the world camera not at all.
    engine::Camera& snap = *effect->goCam;
    snap.targetTexture = nullptr;
    snap.backgroundColor = engine::Color{0, 0, 0, 1};
    d.cs().cam->setEnabled(false);
    d.cs().gameObject().setActive(false);  // nor the HUD over it
    d.rt.drawNextFrame();
    d.frame();
    const Counts c = countPixels(d.rt);
    const int total = 180 * 320;
    RecordProperty("drawn", c.drawn);
    RecordProperty("green", c.green);
    // The archer fills a good part of the snapshot; its tunic alone is a few per cent.
    EXPECT_GT(c.drawn, total / 20) << "the snapshot holds little of the archer";
    EXPECT_GT(c.green, total / 100) << "no body in the snapshot: only the bow";
}

}  // namespace
