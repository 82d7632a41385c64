// How hits feel in the first duel: a flash over the world on a hit that is brighter on a
// head shot, a shake of the world's picture on a kill that leaves the camera (and so the
// game) where it was, the click of a pressed button and the knock of an arrow in a ramp.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "services/SoundManager.h"
#include "support/DuelFixture.h"
#include "ui/HitFeel.h"

namespace {

using duel::Duel;
using engine::PointerPhase;
using engine::Vec2;

// One-shots started so far on the effects channel with the length of `clip`.
int started(const std::shared_ptr<engine::AudioClip>& clip) {
    int n = 0;
    for (const engine::AudioVoice& v : SoundManager::instance->effectsChannel()->oneShots()) {
        if (std::abs(v.length - clip->length()) < 1e-6) ++n;
    }
    return n;
}

TEST(HitFeelTest, AHitFlashesAHeadShotFlashesMoreAndAKillShakesOnlyThePicture) {
    Duel d;
    d.startShooting();
    ASSERT_FALSE(HasFatalFailure());
    HitFeel& feel = *d.cs().hitFeel;
    engine::Camera& cam = *d.cs().cam;
    EXPECT_EQ(feel.flashAlpha(), 0);

    d.cs().showEffectTextTakeHP(d.enemy()->gameObject().position(), 0.5f, 30);
    const float hit = feel.flashAlpha();
    EXPECT_GT(hit, 0);
    d.frames(10);
    EXPECT_EQ(feel.flashAlpha(), 0) << "the flash is longer than a few frames";
    d.cs().showHeadShotEffect({0, 0});
    EXPECT_GT(feel.flashAlpha(), hit);
    EXPECT_FALSE(feel.shaking());

    // The killing blow: the picture shakes, the camera stays put, and it settles.
    const engine::Vec3 camAt = cam.gameObject().position();
    d.cs().showEffectTextTakeHP(d.enemy()->gameObject().position(), 0, 300);
    EXPECT_TRUE(feel.shaking());
    float most = 0;
    for (int i = 0; i < 5; ++i) {
        d.frame();
        most = std::max(most, cam.drawShake.length());
    }
    EXPECT_GT(most, 0.5f) << "no shake to see";
    EXPECT_EQ(cam.gameObject().position(), camAt) << "the shake moved the camera itself";
    d.frames(20);
    EXPECT_FALSE(feel.shaking());
    EXPECT_EQ(cam.drawShake.length(), 0);
}

TEST(HitFeelTest, APressedButtonClicksAndAnArrowInTheRampKnocksOnWood) {
    Duel d;
    SoundManager& sm = *SoundManager::instance;
    ASSERT_NE(sm.click, nullptr);
    ASSERT_NE(sm.hitWood, nullptr);
    // The tap that starts play is a button too.
    const Vec2 mid{static_cast<float>(d.rt.screenWidth()) / 2,
                   static_cast<float>(d.rt.screenHeight()) / 2};
    d.rt.queuePointer({PointerPhase::Down, 1, mid});
    d.frame();
    d.rt.queuePointer({PointerPhase::Up, 1, mid});
    d.frame();
    ASSERT_TRUE(d.cs().panelGamePlay->activeSelf());
    EXPECT_EQ(started(sm.click), 1);

    // The tutorial's button.
    ASSERT_TRUE(d.runUntil([&] { return d.cs().panelTut->activeInHierarchy(); }, 20));
    const auto* canvas = d.cs().gameObject().getComponent<engine::Canvas>();
    const Vec2 ok = canvas->canvasToScreen(
        engine::uiRect(*d.cs().panelTut->find("card/ok")).canvasBounds().centre());
    d.rt.queuePointer({PointerPhase::Down, 1, ok});
    d.frame();
    d.rt.queuePointer({PointerPhase::Up, 1, ok});
    d.frame();
    EXPECT_FALSE(d.cs().panelTut->activeSelf());
    EXPECT_EQ(started(sm.click), 1) << "the first click is over; this one is new";
    d.frames(10);

    // A full draw up and back: the arrow flies down into the ramp in front of the archer,
    // made solid here as the level driver makes it once the enemy falls.
    GameController::instance->enableColliderRampBottom();
    const int woodBefore = started(sm.hitWood);
    d.aim({-60, 170, 0});
    d.frames(3);
    d.release();
    ASSERT_TRUE(d.runFramesUntil([&] { return started(sm.hitWood) > woodBefore; }, 150))
        << "the arrow struck the ramp without a sound";
}

TEST(HitFeelTest, AnArrowOnTheEnemysShieldRingsOnMetal) {
    Duel d;
    d.startFirstDuel();
    ASSERT_FALSE(HasFatalFailure());
    SoundManager& sm = *SoundManager::instance;
    ASSERT_NE(sm.hitMetal, nullptr);
    d.enemy()->activeShield();
    d.frames(2);
    // A full draw back and down at 30 degrees: the shot that would strike the enemy's head.
    d.aim({-173.2f, -100, 0});
    d.frames(3);
    d.release();
    ASSERT_TRUE(d.runUntil([&] { return started(sm.hitMetal) > 0; }, 150))
        << "the arrow met the shield without a sound";
    EXPECT_EQ(started(sm.hitWood), 0);
}

}  // namespace
