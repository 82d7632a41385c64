// The real play scene's fixture does what its options and helpers say: the shot tests rely
// on a player who can shoot at once, the enemy's on an armed enemy at a known seed. When two
// headers gave one fixture class two bodies, the linker kept one set-up for both kinds of
// tests; these fail on whichever set-up is not the one asked for.

#include "support/DuelFixture.h"

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "player/ArcherMan.h"
#include "ui/CanvasScript.h"

namespace {

TEST(DuelFixture, TheOptionsGiveTheScreenTheStepAndTheSeed) {
    duel::Options o = duel::portrait(2024, 90);
    duel::Duel d(std::move(o));
    EXPECT_EQ(d.rt.screenWidth(), 90);
    EXPECT_EQ(d.rt.screenHeight(), 160);
    EXPECT_FLOAT_EQ(d.step(), 1.0f / 60.0f);
    EXPECT_EQ(d.rt.random().seed(), 2024u);
    const double before = d.rt.time().time();
    d.frames(6);
    EXPECT_NEAR(d.rt.time().time() - before, 0.1, 1e-4);

    duel::Duel small(144, 256);
    EXPECT_EQ(small.rt.screenWidth(), 144);
    EXPECT_FLOAT_EQ(small.step(), duel::kStep);
}

TEST(DuelFixture, StartShootingLeavesTheTouchPadUpAnArrowNockedAndTheTutorialClosed) {
    duel::Duel d;
    Enemy& first = d.startShooting();
    EXPECT_EQ(&first, d.enemy());
    EXPECT_NE(first.target, nullptr) << "the enemy stands armed";
    ASSERT_NE(TouchPad::Instance, nullptr);
    EXPECT_TRUE(TouchPad::Instance->gameObject().activeInHierarchy());
    EXPECT_NE(d.nocked(), nullptr);
    if (d.cs().panelTut) {
        EXPECT_FALSE(d.cs().panelTut->activeSelf());
    }
}

TEST(DuelFixture, AFreshStartBeforeAndAfter) {
    CanvasScript::score = 99;
    ArcherMan::lastHP = 5;
    {
        duel::Duel d;
        EXPECT_EQ(CanvasScript::score, 0);
        d.startFirstDuel();
        ArcherMan::lastHP = 7;
    }
    EXPECT_EQ(ArcherMan::lastHP, 0);
    EXPECT_EQ(ArcherMan::instance, nullptr);
    EXPECT_FALSE(CanvasScript::restartPending());
}

}  // namespace
