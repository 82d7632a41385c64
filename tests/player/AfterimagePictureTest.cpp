// What the afterimage trail's snapshot camera sees of the player's archer in the real play
// scene: the whole archer, body and clothes, not only the bow. Its view is drawn to the
// screen in place of the world camera's and read back; and while the archer runs (the only
// time the trail is shown and its camera draws) the trail's own snapshots, read back from
// their render textures, hold the body too.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "content/Afterimage.h"
#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "player/ArcherMan.h"
#include "player/EffectShaddow.h"
#include "support/DuelFixture.h"

namespace {

struct Counts {
    int drawn = 0;  // pixels with anything on them
    int green = 0;  // of the archer's green tunic and hood
};

Counts countPixels(const std::vector<uint32_t>& px) {
    Counts c;
    for (const uint32_t p : px) {
        const int r = static_cast<int>(p & 0xff), g = static_cast<int>((p >> 8) & 0xff),
                  b = static_cast<int>((p >> 16) & 0xff);
        if (r + g + b > 30) ++c.drawn;
        if (g > r + 40 && g > b + 40) ++c.green;
    }
    return c;
}

Counts countPixels(engine::Runtime& rt) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(rt.system<engine::Graphics>().readPixels(px, w, h));
    return countPixels(px);
}

// The pixels of a render texture, as its camera last drew them.
std::vector<uint32_t> readTexture(engine::Graphics& g, const engine::Texture& t) {
    std::vector<uint32_t> px(static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()));
    SDL_Renderer* r = g.renderer();
    SDL_SetRenderTarget(r, t.sdl());
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), t.width() * 4), 0)
        << SDL_GetError();
    SDL_SetRenderTarget(r, nullptr);
    return px;
}

// Starts the player's archer running three units to the right; the trail comes on.
EffectShaddow* startRunning(duel::Duel& d) {
    engine::GameObject* fx = d.rt.activeScene().find("EffectShaddow");
    EXPECT_NE(fx, nullptr);
    if (!fx) return nullptr;
    auto* effect = fx->getComponent<EffectShaddow>();
    d.archer().moveToTarget(d.archer().gameObject().position() + engine::Vec3{3, 0, 0}, {});
    d.frames(2);
    EXPECT_TRUE(d.archer().isMoving);
    EXPECT_TRUE(effect && effect->isActiveAndEnabled()) << "no trail while running";
    return effect;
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
    // The archer stands, so the trail is off and its camera with it: turned on by hand.
    engine::Camera& snap = *effect->goCam;
    EXPECT_FALSE(snap.isActiveAndEnabled()) << "a hidden trail's camera still draws";
    snap.setEnabled(true);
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

TEST(AfterimagePicture, TheTrailsSnapshotsHoldTheRunningArchersBody) {
    duel::Duel d(180, 320);
    d.startShooting();
    ASSERT_FALSE(HasFatalFailure());
    EffectShaddow* effect = startRunning(d);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->arrRDT.size(), 4u);
    // One drawn frame per snapshot: each texture of the ring is drawn into once.
    for (int f = 0; f < 4; ++f) {
        d.rt.drawNextFrame();
        d.frame();
    }
    ASSERT_TRUE(d.archer().isMoving);
    engine::Graphics& g = d.rt.system<engine::Graphics>();
    const int total = content::kAfterimagePixels * content::kAfterimagePixels;
    for (size_t k = 0; k < effect->arrRDT.size(); ++k) {
        const Counts c = countPixels(readTexture(g, *effect->arrRDT[k]));
        EXPECT_GT(c.drawn, total / 20) << "snapshot " << k << " holds little of the archer";
        EXPECT_GT(c.green, total / 100) << "snapshot " << k << " shows no body";
    }
}

}  // namespace
