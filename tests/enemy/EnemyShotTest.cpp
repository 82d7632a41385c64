// The enemy's shot: the clock, the draw and its length by draw speed, the easing held at
// one so that the draw ends at every level, the launch force, the triple shot, and the
// two moments in which a hit used to leave the enemy unarmed or shielded for good.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Archers.h"
#include "content/Game.h"
#include "data/Layers.h"
#include "enemy/ArrowEnemy.h"
#include "enemy/Enemy.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// One physics step per frame, so that frames and steps count alike.
constexpr float kStep = 0.02f;

class ShotFixture : public ::testing::Test {
  protected:
    ShotFixture() {
        GameController::instance = &gc;
        player = &scene().createObject("Player");
        player->setTag("Player");
        player->setPosition({-6, -1, 0});
    }
    ~ShotFixture() override {
        if (GameController::instance == &gc) GameController::instance = nullptr;
    }
    engine::Scene& scene() { return rt.activeScene(); }
    void frame() { rt.frame(kStep); }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) frame();
    }
    // The real enemy facing the player from the right, set up, its clock held back.
    Enemy& enemy(bool triple = false) {
        GameObject& o = scene().instantiate(content::enemyTemplate(), {0, 0, 0}, 0);
        o.setLocalScale({-1, 1, 1});
        o.setPosition({6, 1.5f, 0});
        Enemy& e = *o.getComponent<Enemy>();
        e.haveTripleArrow = triple;
        frame();
        e.time = -1000;
        return e;
    }
    // Starts a shot at `aim` now, as the shot clock does.
    static void shootAt(Enemy& e, Vec3 aim) {
        e.time = 0;
        e.targetRnd = aim;
        e.autoShoot();
    }
    // Seconds of game time until the held arrow is let go (at most `limit`).
    float secondsToRelease(Enemy& e, float limit = 30) {
        const double t0 = rt.time().time();
        while (e.rg2D && rt.time().time() - t0 < limit) frame();
        return static_cast<float>(rt.time().time() - t0);
    }

    engine::Runtime rt{game::runtimeConfig()};
    GameController gc;
    GameObject* player = nullptr;
};

struct DrawCase {
    const char* name;
    float speed;
    float drawSeconds;  // whole physics steps of 0.02 covering 0.8 / speed
};

class DrawLength : public ShotFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawLength, ALevelAimDrawsForPointEightOverSpeedThenHoldsOneSecond) {
    Enemy& e = enemy();
    e.speed = GetParam().speed;
    // Level with the enemy: the aim has nothing to ease, the draw ends as t reaches 0.
    shootAt(e, e.gameObject().position() + Vec3{-12, 0, 0});
    ASSERT_TRUE(e.lockCountShoot);
    const float released = secondsToRelease(e);
    EXPECT_NEAR(released, GetParam().drawSeconds + 1.0f, kStep + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, DrawLength,
                         ::testing::Values(DrawCase{"speed1", 1, 0.80f},
                                           DrawCase{"speed3", 3, 0.28f},
                                           DrawCase{"speed2_5", 2.5f, 0.32f}),
                         [](const ::testing::TestParamInfo<DrawCase>& tc) {
                             return std::string(tc.param.name);
                         });

struct HighLevelCase {
    const char* name;
    int level;
    bool boss;
};

class DrawEndsAtEveryLevel : public ShotFixture,
                             public ::testing::WithParamInterface<HighLevelCase> {};

TEST_P(DrawEndsAtEveryLevel, TheAimSettlesAndTheArrowIsLetGo) {
    gc.currentLevel = GetParam().level;
    GameObject& o = scene().instantiate(content::enemyTemplate(), {0, 0, 0}, 0);
    o.setLocalScale({-1, 1, 1});
    o.setPosition({6, 1.5f, 0});
    Enemy& e = *o.getComponent<Enemy>();
    if (GetParam().boss) e.setBoss();
    frame();
    e.time = -1000;
    EXPECT_GE(0.01f * e.speed, 2.0f) << "an easing fraction of 2 or more would never settle";
    EXPECT_EQ(Enemy::aimEasing(e.speed), 1.0f);
    // Well above the player: the aim has a long way to ease.
    shootAt(e, player->position() + Vec3{0, 15, 0});
    EXPECT_LT(secondsToRelease(e, 5), 1.2f);
    EXPECT_FALSE(e.isAttcking);
}

INSTANTIATE_TEST_SUITE_P(Levels, DrawEndsAtEveryLevel,
                         ::testing::Values(HighLevelCase{"boss_level400", 400, true},
                                           HighLevelCase{"ordinary_level1000", 1000, false}),
                         [](const ::testing::TestParamInfo<HighLevelCase>& tc) {
                             return std::string(tc.param.name);
                         });

TEST(EnemyAimEasing, IsAHundredthOfTheSpeedHeldAtOne) {
    EXPECT_FLOAT_EQ(Enemy::aimEasing(1), 0.01f);
    EXPECT_FLOAT_EQ(Enemy::aimEasing(41), 0.41f);
    EXPECT_FLOAT_EQ(Enemy::aimEasing(100), 1.0f);
    EXPECT_FLOAT_EQ(Enemy::aimEasing(240), 1.0f);
}

TEST_F(ShotFixture, TheClockStartsAShotOnlyWithAnArrowHeldAndStandsStillUntilTheRelease) {
    Enemy& e = enemy();
    // No arrow in the hand: the clock passes timeShoot and nothing starts.
    ASSERT_TRUE(e.rg2D);
    e.rg2D->gameObject().destroy();
    frame();
    ASSERT_FALSE(e.rg2D);
    e.time = e.timeShoot;
    run(0.5f);
    EXPECT_FALSE(e.isAttcking);
    EXPECT_GT(e.time, e.timeShoot);

    // Armed again: the next step starts the shot and the clock stands at 0 until the
    // release, whatever it is set to meanwhile.
    e.prepareArrow();
    frame();
    EXPECT_TRUE(e.isAttcking);
    EXPECT_TRUE(e.lockCountShoot);
    EXPECT_EQ(e.time, 0);
    run(0.5f);
    EXPECT_EQ(e.time, 0);
    e.time = e.timeShoot + 1;  // past its wait: still no second shot
    int launched = 0;
    while (e.isAttcking) {
        frame();
        EXPECT_EQ(e.time, e.timeShoot + 1);
    }
    for (GameObject* o : scene().allObjects()) {
        if (auto* a = o->getComponent<ArrowEnemy>(); a && a->isMoving) ++launched;
    }
    EXPECT_EQ(launched, 1);
    EXPECT_FALSE(e.lockCountShoot);
    EXPECT_FALSE(e.rg2D) << "the hand is empty until the idle sequence re-arms";
    run(0.24f);
    EXPECT_TRUE(e.rg2D) << "re-armed 0.2 s after the release";
}

TEST_F(ShotFixture, TheLaunchForceIsAWholeNumberFromFortyToFiftyNine) {
    Enemy& e = enemy();
    const float mass = content::kEnemyArrowMass;
    int lowest = 100;
    int highest = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        rt.random().setSeed(seed);
        ASSERT_TRUE(e.rg2D);
        shootAt(e, e.gameObject().position() + Vec3{-12, 0, 0});
        while (e.isAttcking) frame();
        ArrowEnemy* flying = nullptr;
        for (GameObject* o : scene().allObjects()) {
            if (auto* a = o->getComponent<ArrowEnemy>(); a && a->isMoving && !o->destroyPending())
                flying = a;
        }
        ASSERT_NE(flying, nullptr);
        frame();  // the force acts in this step, with gravity
        const Vec2 v = flying->rig->velocity() - Vec2{0, -9.81f} * kStep;
        const float amplier = v.length() * mass / kStep;
        EXPECT_NEAR(amplier, std::round(amplier), 0.02f);
        lowest = std::min(lowest, static_cast<int>(std::lround(amplier)));
        highest = std::max(highest, static_cast<int>(std::lround(amplier)));
        flying->myRecycle();
        run(0.3f);
        e.time = -1000;
    }
    EXPECT_GE(lowest, 40);
    EXPECT_LE(highest, 59);
    EXPECT_LT(lowest, 46) << "the draw spreads over the range";
    EXPECT_GT(highest, 53);
}

TEST_F(ShotFixture, ATripleShotMovesTheExtraArrowsWithTheMainOneAndLaunchesThemTogether) {
    Enemy& e = enemy(true);
    ASSERT_TRUE(e.rg2D && e.rg2DExtend[0] && e.rg2DExtend[1]);
    GameObject* main = &e.rg2D->gameObject();
    GameObject* extras[2] = {&e.rg2DExtend[0]->gameObject(), &e.rg2DExtend[1]->gameObject()};
    shootAt(e, e.gameObject().position() + Vec3{-12, 0, 0});
    run(0.4f);
    // Halfway through the draw all three have slid back by the same amount.
    const float mainPulled = 0.3f - main->localPosition().x;
    EXPECT_GT(mainPulled, 0.2f);
    for (GameObject* x : extras) EXPECT_NEAR(-0.15f - x->localPosition().x, -mainPulled, 1e-4f);

    Vec3 before[3];
    while (e.rg2D) {
        before[0] = main->position();
        before[1] = extras[0]->position();
        before[2] = extras[1]->position();
        frame();
    }
    // Let go in the same step: the main arrow 0.5 toward the -x of its turn, the extra
    // arrows from where they sat.
    for (GameObject* a : {main, extras[0], extras[1]}) {
        auto* arrow = a->getComponent<ArrowEnemy>();
        EXPECT_TRUE(arrow->isMoving);
        EXPECT_EQ(a->parent(), nullptr);
        EXPECT_EQ(a->layer(), Layers::ArrowEnemy);
        EXPECT_FALSE(arrow->rig->isKinematic());
    }
    const Vec2 shift = (main->position() - before[0]).xy();
    EXPECT_NEAR(shift.length(), 0.5f, 1e-3f);
    EXPECT_NEAR(engine::dot(shift, engine::rotate({1, 0}, main->rotation())), -0.5f, 1e-3f);
    EXPECT_NEAR(distance(extras[0]->position(), before[1]), 0, 1e-4f);
    EXPECT_NEAR(distance(extras[1]->position(), before[2]), 0, 1e-4f);
    frame();
    frame();
    // All three fly toward the player, a few degrees apart.
    for (GameObject* a : {main, extras[0], extras[1]}) {
        EXPECT_LT(a->getComponent<ArrowEnemy>()->rig->velocity().x, -8) << a->name();
    }
}

// Either way round the arrow flies toward the player; a level shot is let go half a unit
// toward -x from where it sat (toward the player from the right, away from it on the left).
TEST_F(ShotFixture, EitherFacingShootsTowardThePlayerAfterHalfAUnitTowardMinusX) {
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "enemy on the right" : "enemy on the left");
        GameObject& o = scene().instantiate(content::enemyTemplate(), {0, 0, 0}, 0);
        o.setLocalScale({-side, 1, 1});
        o.setPosition({6 * side, 1.5f, 0});
        player->setPosition({-6 * side, 1.5f, 0});
        Enemy& e = *o.getComponent<Enemy>();
        frame();
        e.time = -1000;
        shootAt(e, o.position() + Vec3{-12 * side, 0, 0});
        GameObject* main = &e.rg2D->gameObject();
        Vec3 before;
        while (e.rg2D) {
            before = main->position();
            frame();
        }
        const Vec2 shift = (main->position() - before).xy();
        EXPECT_NEAR(shift.x, -0.5f, 0.05f);
        EXPECT_NEAR(shift.length(), 0.5f, 1e-3f);
        frame();
        EXPECT_LT(main->getComponent<ArrowEnemy>()->rig->velocity().x * side, -8);
        o.destroy();
        main->destroy();
        frame();
    }
}

// ---- hits while idle ----

TEST_F(ShotFixture, AHitWhileIdlePlaysTheHitAnimationAndAHitWhileDrawingLetsTheShotGoOn) {
    Enemy& e = enemy();
    e.hp = 1000;
    e.takeDamage({-5, 0, 0}, 10);
    ASSERT_NE(e.animator, nullptr);
    EXPECT_TRUE(e.animator->enabled());
    EXPECT_EQ(e.animator->currentState(), "etakedamage");

    shootAt(e, e.gameObject().position() + Vec3{-12, 0, 0});
    run(0.4f);
    GameObject& held = e.rg2D->gameObject();
    EXPECT_LT(held.localPosition().x, 0.25f);
    e.takeDamage({-5, 0, 0}, 10);
    EXPECT_EQ(held.localPosition(), (Vec3{0.3f, 0, 0}));
    EXPECT_TRUE(e.isAttcking);
    EXPECT_FALSE(e.animator->enabled()) << "no hit animation in the middle of a shot";
    frame();
    EXPECT_LT(held.localPosition().x, 0.3f) << "the draw moves it on";
    EXPECT_LT(secondsToRelease(e, 3), 2.0f);
}

TEST_F(ShotFixture, AHitInTheMomentBeforeReArmingStillLeavesTheEnemyArmedAndShooting) {
    Enemy& e = enemy();
    e.hp = 1000;
    shootAt(e, e.gameObject().position() + Vec3{-12, 0, 0});
    secondsToRelease(e);
    ASSERT_FALSE(e.rg2D);
    frame();  // inside the 0.2 s before re-arming
    e.takeDamage({-5, 0, 0}, 10);
    run(0.3f);
    EXPECT_FALSE(e.rg2D) << "armed again only once the hit animation is over";
    run(0.3f);
    ASSERT_TRUE(e.rg2D);
    e.time = e.timeShoot;
    frame();
    EXPECT_TRUE(e.isAttcking) << "the shot clock fires again";
}

TEST_F(ShotFixture, AHitWhileTheShieldIsUpStillLowersItFiveSecondsAfterItWentUp) {
    GameObject& o = scene().instantiate(content::enemyTemplate(), {0, 0, 0}, 0);
    o.setLocalScale({-1, 1, 1});
    o.setPosition({6, 1.5f, 0});
    Enemy& e = *o.getComponent<Enemy>();
    e.activeShield();
    frame();
    e.time = -1000;
    e.hp = 1000;
    GameObject* shield = o.child(3);
    ASSERT_TRUE(shield->activeSelf());
    run(2);
    e.takeDamage({-5, 0, 0}, 10);
    run(2.8f);
    EXPECT_TRUE(shield->activeSelf());
    run(0.4f);
    EXPECT_FALSE(shield->activeSelf()) << "down 5 s after it went up";
    // ...and the shield clock raises it again after its pause.
    run(e.timeElapsed + 0.3f);
    EXPECT_TRUE(shield->activeSelf());
}

}  // namespace
