// The player's archer from creation to its first arrow: the equipped bow's statistics, the
// player's look from sprite set 9, the mirrored start, nocking by the idle sequence.

#include <gtest/gtest.h>

#include <cmath>

#include "art/ArcherArt.h"
#include "content/Archers.h"
#include "content/Game.h"
#include "data/DataBow.h"
#include "data/Layers.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "player/ArcherMan.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

// The first three numbers of each entry come out of the test below as attack, defence and extra
// health. Entry 1 holds 46, 8 and 20, and the archer ends with atk 46, def 8 and hp0 120, which is
// 100 plus 20.
DataBow bows() {
    DataBow d;
    d.arrInfoBow.resize(3);
    d.arrInfoBow[0] = {30, 0, 0, 0, 0, 0, 0, "bow_01", "arrow_01", true};
    d.arrInfoBow[1] = {46, 8, 20, 0, 0, 0, 0, "bow_05", "arrow_05", true};
    d.arrInfoBow[2] = {75, 30, 75, 0, 0, 0, 0, "bow_12", "arrow_12", true};
    return d;
}

struct BowCase {
    const char* name;
    int currentBow;  // -1: no bow asset at all
    int hp0;
    int def;
    int atk;
};

class ArcherBow : public ::testing::TestWithParam<BowCase> {};

TEST_P(ArcherBow, CreationAddsTheEquippedBowsStatistics) {
    engine::Runtime rt{game::runtimeConfig()};
    // The archer keeps a plain pointer to this local, so the list has to outlive the creation
    // hooks that read it.
    DataBow data = bows();
    data.currentBow = GetParam().currentBow;
    // Made like a template: the references are set before the creation hooks run.
    const engine::Template tpl{"Player", [&](engine::Scene& s) -> GameObject& {
                                   GameObject& o = s.createObject("Player");
                                   auto& man = o.addComponent<ArcherMan>();
                                   man.dataBow = GetParam().currentBow >= 0 ? &data : nullptr;
                                   return o;
                               }};
    GameObject& o = rt.activeScene().instantiate(tpl, {0, 0, 0}, 0);
    const auto* man = o.getComponent<ArcherMan>();
    EXPECT_EQ(ArcherMan::instance, man);
    EXPECT_EQ(man->hp0, GetParam().hp0);
    EXPECT_EQ(man->def, GetParam().def);
    EXPECT_EQ(man->atk, GetParam().atk);
    EXPECT_EQ(man->hp, 0);  // set when play starts
    EXPECT_FALSE(man->rescuredHero);
    // The removal is carried out during the next frame, and the shared instance pointer is cleared
    // with it. After that frame `man` dangles, so only the static pointer is checked.
    o.destroy();
    rt.frame(kFrame);
    EXPECT_EQ(ArcherMan::instance, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bows, ArcherBow,
                         ::testing::Values(BowCase{"first_bow", 0, 100, 0, 30},
                                           BowCase{"ranger", 1, 120, 8, 46},
                                           BowCase{"celestial", 2, 175, 30, 75},
                                           // A bad index gives no bonus rather than a crash.
                                           BowCase{"index_past_the_list", 7, 100, 0, 0},
                                           BowCase{"no_bow_asset", -1, 100, 0, 0}),
                         [](const ::testing::TestParamInfo<BowCase>& tc) {
                             // The name becomes part of the test's name, where gtest accepts only
                             // letters, digits and underscores.
                             return std::string(tc.param.name);
                         });

// Registers a controller with the skin sets before any frame runs, because the archer's first
// frame copies its look from there.
class PlayerStart : public ::testing::Test {
  protected:
    PlayerStart() {
        GameController::instance = &gc;
        gc.skinEnemy = content::buildSkinSets(rt.activeScene());
    }
    ~PlayerStart() override {
        // Cleared only while it still points here, so a controller registered by someone else is
        // left alone.
        if (GameController::instance == &gc) GameController::instance = nullptr;
    }
    void run(float seconds) {
        // Adding up 1/60 drifts a little, and the small margin keeps that from adding a frame:
        // 0.15 s gives nine frames and 0.1 s gives six.
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) rt.frame(kFrame);
    }

    engine::Runtime rt{game::runtimeConfig()};
    GameController gc;
};

TEST_F(PlayerStart, FirstFrameDressesFromSetNineAndTurnsLeft) {
    GameObject& p = content::buildPlayerArcher(rt.activeScene());
    p.setPosition({3, -2, 0});
    auto* man = p.getComponent<ArcherMan>();
    const Skin& skin = *p.getComponent<Skin>();
    // Taken by value before the first frame, since that frame dresses the archer and a reference
    // would show the new state.
    const engine::Sprite bowBefore = skin.bow->sprite;
    rt.frame(kFrame);

    const SkinEnemy& set = *gc.skinEnemy[9]->getComponent<SkinEnemy>();
    const auto mine = skin.parts();
    const auto theirs = set.parts();
    // Parts are paired by index, so both lists must name them in the same order and the set's must
    // be at least as long.
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i]->sprite.texture, theirs[i]->sprite.texture) << "part " << i;
        EXPECT_EQ(mine[i]->sortingOrder(), theirs[i]->sortingOrder()) << "part " << i;
    }
    EXPECT_EQ(skin.bow->sprite.texture, bowBefore.texture);
    // The flag can't be read off the scale: here -1 goes with false, while a run to the right ends
    // at -1 with true.
    EXPECT_EQ(p.localScale(), (Vec3{-1, 1, 1}));
    EXPECT_FALSE(man->isLeftRight);
    EXPECT_EQ(man->animator->currentState(), "PrepareShoot");
    EXPECT_FALSE(man->rg2D);  // the first arrow comes with the idle sequence
}

TEST_F(PlayerStart, IdleSequenceNocksOneArrowOnTheString) {
    GameObject& p = content::buildPlayerArcher(rt.activeScene());
    p.setPosition({-1, 0, 0});
    auto* man = p.getComponent<ArcherMan>();
    // No arrow after nine frames, one after fifteen: the nocking falls between 0.15 and 0.25
    // seconds.
    run(0.15f);
    EXPECT_FALSE(man->rg2D);
    run(0.1f);
    ASSERT_TRUE(man->rg2D);
    EXPECT_EQ(man->animator->currentState(), "idle");
    GameObject& arrow = man->rg2D->gameObject();
    EXPECT_EQ(arrow.pooledFrom(), &content::playerArrowTemplate());
    EXPECT_EQ(arrow.parent(), man->posLHand);
    // Kinematic, so gravity does not pull it out of the hand before the shot.
    EXPECT_TRUE(man->rg2D->isKinematic());
    EXPECT_EQ(arrow.layer(), Layers::Coin);
    // Half a turn may wrap to +180 or -180, which are the same rotation, so the sign is dropped.
    EXPECT_NEAR(std::fabs(engine::wrapAngle(arrow.localRotation())), 180, 1e-3f);
    EXPECT_EQ(arrow.localScale(), (Vec3{1, 1, 1}));
    // It points the way the archer faces (left at the start) with its nock near the
    // drawing hand on the resting string.
    const engine::Vec2 dir = arrow.localToWorld().transformVector({1, 0}).normalized();
    // Taken through the whole parent chain, so the archer's mirroring counts as well as the
    // arrow's half turn. The limit allows a tilt of about 25 degrees.
    EXPECT_LT(dir.x, -0.9f);
    const Vec3 nock = arrow.child(0)->position();
    EXPECT_LT(distance(nock, man->boneBow->position()), 0.12f);

    // Nocking again keeps the arrow in the hand.
    man->prepareArrow();
    EXPECT_EQ(&man->rg2D->gameObject(), &arrow);
    // The count catches a second arrow left hanging under the hand, which comparing the held one
    // alone would miss.
    EXPECT_EQ(man->posLHand->childCount(), 1u);
}

TEST_F(PlayerStart, DisableShieldHidesChildTwo) {
    GameObject& p = content::buildPlayerArcher(rt.activeScene());
    rt.frame(kFrame);
    // Shown by hand first, so that the hiding has something to change.
    p.child(2)->setActive(true);
    p.getComponent<ArcherMan>()->disableShield();
    EXPECT_FALSE(p.child(2)->activeSelf());
    // The archer itself must stay active; hiding all of it would be the wrong way to lose the
    // shield.
    EXPECT_TRUE(p.activeSelf());
}

}  // namespace
