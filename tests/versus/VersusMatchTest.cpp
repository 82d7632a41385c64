// The two-player match in the live Versus scene, driven by hand one frame at a time: what
// a hit costs (the arrow's damage less the bow's defence, never more than is left), who
// takes a round (the first to fall loses it; what is still in the air then is harmless), the
// banner between rounds and the fresh start of the next, the end at three wins with the
// winner screen, REMATCH, and the once-a-round powers.

#include <gtest/gtest.h>

#include <string>

#include "content/Game.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "player/Arrow.h"
#include "player/ArrowTarget.h"
#include "player/TouchPad.h"
#include "versus/VersusArcher.h"
#include "versus/VersusMatch.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class VersusMatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::registerScenes(rt);
        rt.loadSceneNow("Versus");
        step(2);
        engine::GameObject* canvas = rt.activeScene().find("Canvas");
        ASSERT_NE(canvas, nullptr);
        match = canvas->getComponent<VersusMatch>();
        ASSERT_NE(match, nullptr);
        for (int side = 0; side < 2; ++side) {
            archer[side] = match->archers[static_cast<size_t>(side)];
            ASSERT_NE(archer[side], nullptr);
        }
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) rt.frame(kFrame);
    }
    void seconds(float s) { step(static_cast<int>(s * 60) + 1); }

    // An arrow of `damage` sticks in the torso (or the head) of `side`'s archer.
    void hit(int side, int damage, bool head = false) {
        VersusArcher& a = *archer[side];
        engine::GameObject* part = a.gameObject().find(head ? "bone/than/head" : "bone/than");
        a.gameObject().getComponent<ArrowTarget>()->hit({part, {3, -1}, damage, head});
    }

    [[nodiscard]] std::string text(engine::Text* t) const { return t ? t->text() : "<none>"; }

    engine::Runtime rt{game::runtimeConfig()};
    VersusMatch* match = nullptr;
    VersusArcher* archer[2] = {};
};

TEST_F(VersusMatchTest, AHitCostsTheArrowsDamageLessTheDefenceAndNoMoreThanIsLeft) {
    struct Case {
        int def;
        int damage;
        int hpAfter;
    };
    const Case cases[] = {{0, 30, 70}, {10, 30, 80}, {40, 30, 100}, {0, 300, 0}, {5, 99, 6}};
    for (const Case& c : cases) {
        match->rematch();
        archer[1]->def = c.def;
        hit(1, c.damage);
        EXPECT_EQ(archer[1]->hp, c.hpAfter) << c.def << " " << c.damage;
    }
}

TEST_F(VersusMatchTest, TheLastArcherStandingTakesTheRoundAndTheNextStartsAfresh) {
    hit(1, 30);
    hit(1, 300, true);
    EXPECT_FALSE(archer[1]->alive());
    EXPECT_FALSE(archer[1]->gameObject().activeSelf());  // it fell as its remains
    EXPECT_EQ(match->phase, VersusMatch::Phase::Settling);
    EXPECT_FALSE(archer[0]->pad->gameObject().activeSelf()) << "nobody draws after a fall";
    hit(1, 300);  // a fallen archer takes nothing more
    EXPECT_EQ(archer[1]->hits, 2);
    seconds(VersusMatch::kSettleSeconds);
    EXPECT_EQ(match->phase, VersusMatch::Phase::Banner);
    EXPECT_EQ(match->score.wins[0], 1);
    EXPECT_TRUE(match->banner->activeInHierarchy());
    EXPECT_EQ(text(match->bannerTitle), "ROUND 1: PLAYER 1");
    EXPECT_EQ(text(match->bannerTitleFar), "ROUND 1: PLAYER 1");
    EXPECT_EQ(text(match->bannerScore), "1 - 0");
    seconds(VersusMatch::kBannerSeconds);
    EXPECT_EQ(match->phase, VersusMatch::Phase::Playing);
    EXPECT_FALSE(match->banner->activeInHierarchy());
    for (VersusArcher* a : archer) {
        EXPECT_EQ(a->hp, a->hp0);
        EXPECT_TRUE(a->gameObject().activeInHierarchy());
        EXPECT_TRUE(a->pad->gameObject().activeInHierarchy());
        EXPECT_EQ(a->gameObject().position(), a->standAt);
    }
}

TEST_F(VersusMatchTest, TheFirstToFallLosesAndAnArrowStillInTheAirCostsNothing) {
    hit(1, 300, true);
    seconds(VersusMatch::kSettleSeconds * 0.5f);
    hit(0, 300, true);  // the fallen archer's arrow was still in the air
    EXPECT_EQ(archer[0]->hp, archer[0]->hp0);
    EXPECT_TRUE(archer[0]->gameObject().activeInHierarchy());
    seconds(VersusMatch::kSettleSeconds * 0.5f);
    EXPECT_EQ(match->score.roundsPlayed, 1);
    EXPECT_EQ(match->score.wins[0], 1);
    EXPECT_EQ(match->score.wins[1], 0);
    EXPECT_EQ(text(match->bannerTitle), "ROUND 1: PLAYER 1");
}

TEST_F(VersusMatchTest, ThreeRoundsTakeTheMatchAndRematchStartsFromNothing) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(match->phase, VersusMatch::Phase::Playing) << round;
        hit(0, 300, true);
        seconds(VersusMatch::kSettleSeconds + VersusMatch::kBannerSeconds);
    }
    EXPECT_EQ(match->phase, VersusMatch::Phase::Over);
    EXPECT_EQ(match->score.winner(), 1);
    EXPECT_TRUE(match->panelWinner->activeInHierarchy());
    EXPECT_FALSE(match->banner->activeInHierarchy());
    EXPECT_EQ(text(match->winnerTitle), "PLAYER 2 WINS!");
    EXPECT_EQ(text(match->winnerTitleFar), "PLAYER 2 WINS!");
    EXPECT_EQ(text(match->winnerScore), "0 - 3");
    EXPECT_EQ(match->matchesPlayed, 1);
    seconds(5);  // the winner screen stays
    EXPECT_EQ(match->phase, VersusMatch::Phase::Over);

    match->rematch();
    EXPECT_EQ(match->phase, VersusMatch::Phase::Playing);
    EXPECT_EQ(match->score.wins[0] + match->score.wins[1] + match->score.roundsPlayed, 0);
    EXPECT_FALSE(match->panelWinner->activeInHierarchy());
    EXPECT_TRUE(archer[0]->alive());
    EXPECT_TRUE(archer[0]->gameObject().activeInHierarchy());
}

TEST_F(VersusMatchTest, EachPowerServesOnceARound) {
    step(20);  // the arrows are nocked
    ASSERT_NE(archer[0]->nockedArrow(), nullptr);
    EXPECT_TRUE(archer[0]->raiseShield());
    EXPECT_TRUE(archer[0]->shieldUp());
    EXPECT_FALSE(archer[0]->raiseShield());
    seconds(VersusArcher::kShieldSeconds);
    EXPECT_FALSE(archer[0]->shieldUp());

    EXPECT_TRUE(archer[0]->lightArrow());
    const Arrow* lit = archer[0]->nockedArrow()->gameObject().getComponent<Arrow>();
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->firedamage, Arrow::kFireDamage);
    EXPECT_FALSE(archer[0]->lightArrow());
    EXPECT_FALSE(archer[1]->shieldUsed) << "the other side's powers are its own";

    // The next round gives them back.
    hit(1, 300, true);
    seconds(VersusMatch::kSettleSeconds + VersusMatch::kBannerSeconds);
    step(20);
    EXPECT_TRUE(archer[0]->raiseShield());
    EXPECT_TRUE(archer[0]->lightArrow());
}

}  // namespace
