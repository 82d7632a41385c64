// The enemy's set-up: health and shooting parameters by level for ordinary enemies and
// bosses, the steps run every physics step (up and down, shield clock), and the arrows it
// holds ready.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "art/ArcherRig.h"
#include "content/Archers.h"
#include "content/Game.h"
#include "content/GameData.h"
#include "data/Layers.h"
#include "enemy/Enemy.h"
#include "enemy/Skin.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "player/LineBow.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

class EnemyFixture : public ::testing::Test {
  protected:
    EnemyFixture() { GameController::instance = &gc; }
    ~EnemyFixture() override {
        if (GameController::instance == &gc) GameController::instance = nullptr;
    }
    engine::Scene& scene() { return rt.activeScene(); }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) rt.frame(kFrame);
    }
    // A bare enemy: no rig, enough for its numbers.
    Enemy& bareEnemy() {
        GameObject& o = scene().createObject("Enemy");
        o.setTag("Enemy");
        return o.addComponent<Enemy>();
    }
    // The real enemy, made the way the level driver makes it.
    Enemy& realEnemy(Vec3 at, float scaleX = 1) {
        GameObject& o = scene().instantiate(content::enemyTemplate(), {0, 0, 0}, 0);
        o.setLocalScale({scaleX, 1, 1});
        o.setPosition(at);
        return *o.getComponent<Enemy>();
    }

    engine::Runtime rt{game::runtimeConfig()};
    GameController gc;
};

// ---- health and shooting parameters ----

struct LevelCase {
    const char* name;
    int level;
    int enemyType;
    bool boss;
    int hesochinhxac;
    float timeShoot;
    float speed;
    int health;
};

class EnemyByLevel : public EnemyFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EnemyByLevel, ShootingParametersAndHealth) {
    const LevelCase& c = GetParam();
    gc.currentLevel = c.level;
    Enemy& e = bareEnemy();
    // The level driver's order: extra health, then the boss.
    e.setHP((std::max(c.level, 0) + c.enemyType) * 10);
    if (c.boss) e.setBoss();
    rt.frame(kFrame);  // first-frame set-up

    EXPECT_EQ(e.isBoss(), c.boss);
    EXPECT_EQ(e.hesochinhxac, c.hesochinhxac);
    EXPECT_NEAR(e.timeShoot, c.timeShoot, 0.005f);
    // The first shot comes 0.3 s after the first frame.
    EXPECT_NEAR(e.timeShoot - e.time, 0.3f, 1e-4f);
    EXPECT_NEAR(e.speed, c.speed, 1e-4f);
    EXPECT_EQ(e.hp, c.health);
    EXPECT_EQ(e.hp0, c.health);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnemyByLevel,
    ::testing::Values(
        LevelCase{"L0_ordinary", 0, 0, false, 40, 9.667f, 1.0f, 100},
        LevelCase{"L0_boss_same_aim_triple_health", 0, 0, true, 40, 9.667f, 1.0f, 300},
        LevelCase{"L0_type3", 0, 3, false, 40, 9.667f, 1.0f, 130},
        LevelCase{"L0_type3_boss", 0, 3, true, 40, 9.667f, 1.0f, 390},
        LevelCase{"L1_ordinary", 1, 0, false, 42, 8.882f, 1.2f, 110},
        LevelCase{"L1_boss_sharper", 1, 0, true, 46, 7.762f, 1.6f, 330},
        LevelCase{"L10_ordinary", 10, 2, false, 60, 5.857f, 3.0f, 220},
        LevelCase{"L10_boss", 10, 2, true, 100, 4.333f, 7.0f, 660},
        LevelCase{"L200_tends_to_3s", 200, 0, false, 440, 3.241f, 41.0f, 2100},
        // A damaged save with a negative level plays like the first level (a divisor of
        // 2 L + 40 would reach 0 at L = -20).
        LevelCase{"negative_level_plays_as_first", -25, 0, false, 40, 9.667f, 1.0f, 100}),
    [](const ::testing::TestParamInfo<LevelCase>& tc) { return std::string(tc.param.name); });

TEST_F(EnemyFixture, SetHPAddsToTheCurrentHealth) {
    Enemy& e = bareEnemy();
    e.setHP(40);
    EXPECT_EQ(e.hp, 140);
    EXPECT_EQ(e.hp0, 140);
    e.setHP(15);
    EXPECT_EQ(e.hp, 155);
    EXPECT_EQ(e.hp0, 155);
}

TEST_F(EnemyFixture, BossParametersAreKeptAtTheFirstFrameAtAnyLevel) {
    gc.currentLevel = 4;
    Enemy& e = bareEnemy();
    e.setBoss();
    // The level changes before the enemy's first frame: the boss's numbers stay those
    // computed by setBoss.
    gc.currentLevel = 0;
    rt.frame(kFrame);
    EXPECT_EQ(e.hesochinhxac, 6 * 4 + 40);
    EXPECT_NEAR(e.speed, 0.6f * 4 + 1, 1e-4f);
}

// ---- the steps run every physics step ----

TEST_F(EnemyFixture, ShieldClockRunsOnlyForAnEnemyPlacedWithItsShield) {
    Enemy& plain = realEnemy({-5, 0, 0});
    Enemy& shielded = realEnemy({5, 0, 0});
    shielded.activeShield();
    GameObject* plainShield = plain.gameObject().child(3);
    GameObject* shield = shielded.gameObject().child(3);
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->activeSelf());
    EXPECT_FALSE(plainShield->activeSelf());

    rt.frame(kFrame);
    EXPECT_EQ(shielded.shield, shield);
    EXPECT_GE(shielded.timeElapsed, 4.0f);
    EXPECT_LE(shielded.timeElapsed, 8.0f);
    const float firstPause = shielded.timeElapsed;

    // Up for five seconds, then down for `timeElapsed`, then up again.
    run(4.9f);
    EXPECT_TRUE(shield->activeSelf());
    run(0.2f);
    EXPECT_FALSE(shield->activeSelf());
    run(firstPause - 0.3f);
    EXPECT_FALSE(shield->activeSelf());
    run(0.6f);
    EXPECT_TRUE(shield->activeSelf());
    EXPECT_FALSE(plainShield->activeSelf());

    // The plain enemy never raises one, however long it stands.
    run(20);
    EXPECT_FALSE(plainShield->activeSelf());
}

TEST_F(EnemyFixture, UpAndDownStartsWherePlacedAndCarriesItsPlatform) {
    Enemy& e = realEnemy({2, 1, 0});
    e.isMovingUpDown = true;
    rt.frame(kFrame);
    EXPECT_EQ(e.pos0, (Vec3{2, 1, 0}));
    GameObject* paddle = nullptr;
    for (size_t i = 0; i < e.gameObject().childCount(); ++i) {
        if (e.gameObject().child(i)->name() == "Paddle") paddle = e.gameObject().child(i);
    }
    ASSERT_NE(paddle, nullptr);
    EXPECT_NEAR(paddle->position().x, 2.1f, 1e-3f);
    const float below = e.gameObject().position().y - paddle->position().y;
    EXPECT_NEAR(below, 2.1f, 1e-3f);

    // Height = 3 (1 - sin(pi/2 + t)): back at the start after 2 pi, highest (6) after pi.
    const double steps = std::round(engine::kPi / rt.time().fixedDeltaTime());
    while (static_cast<double>(rt.time().physicsStepCount()) < steps) rt.frame(kFrame);
    const double t = static_cast<double>(rt.time().physicsStepCount()) * rt.time().fixedDeltaTime();
    const double want = 1 + 3 * (1 - std::sin(1.5707964 + t));
    EXPECT_NEAR(e.gameObject().position().y, want, 1e-3);
    EXPECT_GT(e.gameObject().position().y, 1 + 5.9);
    EXPECT_NEAR(e.gameObject().position().y - paddle->position().y, 2.1f, 1e-3f);
}

TEST_F(EnemyFixture, AStandingEnemyDoesNotMove) {
    Enemy& e = realEnemy({2, 1, 0});
    run(2);
    EXPECT_EQ(e.gameObject().position(), (Vec3{2, 1, 0}));
    EXPECT_EQ(e.gameObject().childCount(), 4u);  // body, two IK hints, shield: no platform
}

// ---- the arrows held ready ----

// The picture of an arrow: its point's direction in the world, and its nock.
Vec2 pointing(const GameObject& arrow) {
    return arrow.localToWorld().transformVector({1, 0}).normalized();
}
Vec3 nockOf(const GameObject& arrow) {
    return arrow.child(0)->position();
}

struct Facing {
    const char* name;
    float scaleX;
};

class EnemyArrows : public EnemyFixture, public ::testing::WithParamInterface<Facing> {};

TEST_P(EnemyArrows, MainArrowSitsOnTheStringPointingAtThePlayerSide) {
    Enemy& e = realEnemy({1, 2, 0}, GetParam().scaleX);
    rt.frame(kFrame);
    ASSERT_TRUE(e.rg2D);
    GameObject& arrow = e.rg2D->gameObject();
    EXPECT_EQ(arrow.parent(), e.posLHand);
    EXPECT_TRUE(e.rg2D->isKinematic());
    EXPECT_EQ(arrow.layer(), Layers::Coin);
    EXPECT_EQ(arrow.localPosition(), (Vec3{0.3f, 0, 0}));
    EXPECT_EQ(arrow.localRotation(), 0);
    EXPECT_EQ(arrow.localScale(), (Vec3{1, 1, 0}));
    // Level, toward the side the enemy faces, nock on the resting string.
    const Vec2 dir = pointing(arrow);
    EXPECT_NEAR(dir.x, GetParam().scaleX, 0.01f);
    const Vec3 nock = nockOf(arrow);
    const Vec3 stringMid = (e.lineBow->gameObject().position() + e.lineBow->p2->position()) * 0.5f;
    EXPECT_NEAR(nock.x, stringMid.x, 0.03f);
    EXPECT_NEAR(nock.y, stringMid.y, 0.03f);
    EXPECT_FALSE(e.rg2DExtend[0]);
    EXPECT_FALSE(e.rg2DExtend[1]);
}

TEST_P(EnemyArrows, TripleShotArmsTwoExtraArrowsFannedAroundTheMainOne) {
    Enemy& e = realEnemy({1, 2, 0}, GetParam().scaleX);
    e.haveTripleArrow = true;
    rt.frame(kFrame);
    ASSERT_TRUE(e.rg2D);
    const Vec2 main = pointing(e.rg2D->gameObject());
    float turns[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(e.rg2DExtend[i]) << i;
        GameObject& extra = e.rg2DExtend[i]->gameObject();
        EXPECT_EQ(extra.parent(), e.dirArrowExtend[i]);
        EXPECT_TRUE(e.rg2DExtend[i]->isKinematic());
        EXPECT_EQ(extra.localPosition(), (Vec3{-0.15f, 0, 0}));
        EXPECT_EQ(extra.localRotation(), 180);
        const Vec2 d = pointing(extra);
        EXPECT_GT(engine::dot(d, main), 0.99f) << "extra " << i << " points like the main";
        turns[i] = engine::wrapAngle(engine::angleOf(d) - engine::angleOf(main));
    }
    // One above and one below, a few degrees apart.
    EXPECT_LT(turns[0] * turns[1], 0);
    EXPECT_GT(std::fabs(turns[0]), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Sides, EnemyArrows,
                         ::testing::Values(Facing{"right", 1}, Facing{"left", -1}),
                         [](const ::testing::TestParamInfo<Facing>& tc) {
                             return std::string(tc.param.name);
                         });

TEST_F(EnemyFixture, FirstFrameFindsThePlayerAndPicksABowFromTheFirstTen) {
    GameObject& player = scene().createObject("Player");
    player.setTag("Player");
    for (int i = 0; i < 12; ++i) {
        rt.random().setSeed(static_cast<uint64_t>(100 + i));
        Enemy& e = realEnemy({0, 0, 0});
        rt.frame(kFrame);
        EXPECT_EQ(e.target, &player);
        const engine::Texture* bow = e.skin->bow->sprite.texture;
        ASSERT_NE(bow, nullptr);
        bool fromFirstTen = false;
        for (int b = 0; b < 10; ++b) {
            fromFirstTen |=
                bow->name() == content::dataBow(rt).arrInfoBow[static_cast<size_t>(b)].sprite;
        }
        EXPECT_TRUE(fromFirstTen) << bow->name();
        EXPECT_GE(e.indexBow, 0);
        EXPECT_LT(e.indexBow, static_cast<int>(content::dataBow(rt).arrInfoBow.size()));
        e.gameObject().destroy();
        rt.frame(kFrame);
    }
}

}  // namespace
