// Damage and death: how much health a hit costs and when it kills, the ragdoll that takes
// the enemy's pose and sprites (one template per facing), the player's arrows cleared at
// the death, and the remains that ask for the next segment.

#include <gtest/gtest.h>

#include <string>

#include "content/Archers.h"
#include "content/Game.h"
#include "content/Ragdolls.h"
#include "enemy/Coin.h"
#include "enemy/Enemy.h"
#include "enemy/RagdollPart.h"
#include "engine/GameObject.h"
#include "engine/HingeJoint.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Weak.h"
#include "player/Arrow.h"
#include "world/GameController.h"
#include "world/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Kills enemies made from the enemy template in a bare scene and checks what the killing call
// leaves behind: a ragdoll, coins, a raised kill count and a cleared arrow list. The fixture
// supplies the controller and a tagged player first, then hands out enemies that have had one
// frame. Most checks read the scene straight after the hit, before another frame can move or
// remove anything; a further frame is run only where an object must really be gone. The last test
// uses the fuller world fixture, because the remains drive the controller's segments.
constexpr float kStep = 0.02f;

class DeathFixture : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the controller is already complete when its
    // address is published, and it is in place before any enemy is created.
    DeathFixture() {
        GameController::instance = &gc;
        GameObject& player = scene().createObject("Player");
        player.setTag("Player");
        player.setPosition({-6, -1, 0});
    }
    // Runs before the members are destroyed, so the scene is torn down with a null instance rather
    // than a dangling one. An instance that something else has put there is left alone.
    ~DeathFixture() override {
        if (GameController::instance == &gc) GameController::instance = nullptr;
    }
    engine::Scene& scene() { return rt.activeScene(); }
    void frame() { rt.frame(kStep); }
    // Scale and position are set before the first frame, so the enemy's setup sees its final
    // facing and place. The clock is then put far below zero to keep a shot from starting during
    // the test.
    Enemy& enemy(float scaleX = -1) {
        GameObject& o = scene().instantiate(content::enemyTemplate(), {0, 0, 0}, 0);
        o.setLocalScale({scaleX, 1, 1});
        o.setPosition({6, 1.5f, 0});
        Enemy& e = *o.getComponent<Enemy>();
        frame();
        e.time = -1000;
        return e;
    }
    // An object marked for destruction stays listed until a frame passes, so it is skipped here.
    // Inactive objects do count.
    int countNamed(const std::string& name) {
        int n = 0;
        for (GameObject* o : scene().allObjects()) {
            if (o->name() == name && !o->destroyPending()) ++n;
        }
        return n;
    }
    GameObject* firstNamed(const std::string& name) {
        for (GameObject* o : scene().allObjects()) {
            if (o->name() == name && !o->destroyPending()) return o;
        }
        return nullptr;
    }

    engine::Runtime rt{game::runtimeConfig()};
    GameController gc;
};

// `hpAfter` never goes below zero: 100 health hit for 300 leaves 0, not -200.
struct HitCase {
    const char* name;
    int hp;
    int damage;
    bool dies;
    int hpAfter;
};

class HitCost : public DeathFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitCost, AHitCostsItsDamageAndAtZeroOrBelowKills) {
    const HitCase& c = GetParam();
    Enemy& e = enemy();
    e.hp = c.hp;
    // Taken before the hit, since a plain reference could not tell afterwards whether the object
    // still exists.
    engine::Weak<GameObject> obj = &e.gameObject();
    e.takeDamage({-10, 0, 0}, c.damage);
    // Reading the enemy after a deadly hit is valid because its object is only removed by the next
    // frame.
    EXPECT_EQ(e.hp, c.hpAfter);
    EXPECT_EQ(countNamed("RagdollEnemy2"), c.dies ? 1 : 0);
    EXPECT_EQ(countNamed("Coin"), c.dies ? 5 : 0);
    EXPECT_EQ(gc.numEnemyKilled, c.dies ? 1 : 0);
    frame();
    EXPECT_EQ(static_cast<bool>(obj), !c.dies);
}

INSTANTIATE_TEST_SUITE_P(Table, HitCost,
                         ::testing::Values(HitCase{"less_than_left", 100, 30, false, 70},
                                           HitCase{"exactly_what_is_left", 100, 100, true, 0},
                                           HitCase{"more_than_left", 100, 300, true, 0},
                                           HitCase{"a_head_shot", 140, 300, true, 0}),
                         [](const ::testing::TestParamInfo<HitCase>& tc) {
                             return std::string(tc.param.name);
                         });

// No frame runs between the hits, so the enemy object is still there and has to refuse them
// itself. A death handled twice would show as two ragdolls and ten coins.
TEST_F(DeathFixture, ADeadEnemyTakesNoMoreHits) {
    Enemy& e = enemy();
    e.takeDamage({-10, 0, 0}, 1000);
    e.takeDamage({-10, 0, 0}, 1000);
    e.headShot({-10, 0, 0});
    EXPECT_EQ(countNamed("RagdollEnemy2"), 1);
    EXPECT_EQ(countNamed("Coin"), 5);
    EXPECT_EQ(gc.numEnemyKilled, 1);
}

struct FacingCase {
    const char* name;
    float scaleX;
    const char* ragdoll;
};

class RagdollByFacing : public DeathFixture, public ::testing::WithParamInterface<FacingCase> {};

// The pose, sprite and position are recorded before the kill. The ragdoll has no "bone" level, so
// the enemy's "bone/than/taytrai1" is compared with "than/taytrai1".
TEST_P(RagdollByFacing, TheRagdollTakesTheEnemysPoseSpritesAndFacing) {
    Enemy& e = enemy(GetParam().scaleX);
    // Pose the body somewhere off its rest pose, as an aim would.
    GameObject* arm = e.gameObject().find("bone/than/taytrai1");
    arm->setLocalRotation(-40);
    GameObject* than = e.gameObject().find("bone/than");
    // Read back instead of written as -40, so the comparison does not depend on how the engine
    // stores an angle.
    const float armRot = arm->localRotation();
    const engine::Sprite torsoSprite =
        than->find("sprite")->getComponent<engine::SpriteRenderer>()->sprite;
    const Vec3 at = e.gameObject().position();
    e.takeDamage({-10, 0, 0}, 100000);

    GameObject* r = firstNamed(GetParam().ragdoll);
    ASSERT_NE(r, nullptr);
    // Exact equality works because no physics step has run since the ragdoll was made.
    EXPECT_EQ(r->position(), at);
    EXPECT_EQ(r->localScale().x, GetParam().scaleX);
    EXPECT_FLOAT_EQ(r->find("than/taytrai1")->localRotation(), armRot);
    EXPECT_EQ(r->find("than/sprite")->getComponent<engine::SpriteRenderer>()->sprite.texture,
              torsoSprite.texture);
    // The limbs go limp: every hinge is on once the pose is copied.
    int hinges = 0;
    for (GameObject* o : scene().allObjects()) {
        if (!o->isChildOf(*r)) continue;
        if (auto* h = o->getComponent<engine::HingeJoint>()) {
            EXPECT_TRUE(h->enabled()) << o->path();
            EXPECT_TRUE(h->useLimits()) << o->path();
            ++hinges;
        }
    }
    // Nine hinges join ten parts into one tree. The count also keeps the loop above from passing
    // when it finds no hinge at all.
    EXPECT_EQ(hinges, 9);
    // The ten parts by name.
    const auto* parts = r->getComponent<RagdollPart>();
    ASSERT_NE(parts, nullptr);
    for (auto field : kRagdollFields<RagdollPart>) EXPECT_NE(parts->*field, nullptr);
    EXPECT_EQ(parts->dau, r->find("than/head"));
    EXPECT_EQ(parts->than, r->child(0));
    EXPECT_EQ(parts->chantrai2, r->find("chantrai1/chantrai2"));
    // Thrown: the torso leaves upward, at most 90 degrees a second.
    auto* torso = r->child(0)->getComponent<engine::Rigidbody>();
    ASSERT_NE(torso, nullptr);
    // Read before any step, so this is the throw itself, not yet slowed by gravity.
    EXPECT_GE(torso->velocity().y, 15.0f);
    EXPECT_LE(std::abs(torso->angularVelocity()), 90.0f);
}

INSTANTIATE_TEST_SUITE_P(Facings, RagdollByFacing,
                         ::testing::Values(FacingCase{"right", 1, "RagdollEnemy"},
                                           FacingCase{"left", -1, "RagdollEnemy2"}),
                         [](const ::testing::TestParamInfo<FacingCase>& tc) {
                             return std::string(tc.param.name);
                         });

TEST_F(DeathFixture, TheDeathRecyclesOnlyStuckArrowsThatAreShowingAndHaveHurt) {
    Enemy& e = enemy();
    // Returns a weak reference because the arrow may be destroyed while the test still asks about
    // it.
    auto arrow = [&](const char* name, bool hurt, bool showing) {
        GameObject& o = scene().createObject(name);
        auto& a = o.addComponent<Arrow>();
        a.isTakeDamage = hurt;
        o.setActive(showing);
        e.addToListArrow(&a);
        return engine::Weak<GameObject>(&o);
    };
    auto stuck = arrow("stuck", true, true);
    auto missed = arrow("missed", false, true);
    auto hidden = arrow("hidden", true, false);
    auto gone = arrow("gone", true, true);
    gone->destroy();
    frame();
    // The destroyed arrow keeps its entry, so the recycling below has to step over one that no
    // longer leads to an object.
    ASSERT_EQ(e.listArrow.size(), 4u);
    e.recycleAllArrowChildren();
    // The list is emptied completely, including the entries of arrows that stay in the scene.
    EXPECT_TRUE(e.listArrow.empty());
    frame();
    EXPECT_FALSE(stuck);
    EXPECT_TRUE(missed);
    EXPECT_TRUE(hidden);
}

// Canvas positions are measured from the centre, so each axis is the position over the size plus a
// half: 180 / 720 + 0.5 = 0.75.
TEST_F(DeathFixture, TheCoinsAimAtTheCounterAsAFractionOfTheCanvas) {
    struct Case {
        Vec3 p;
        Vec3 want;
    };
    for (const Case& c :
         {Case{{0, 0, 0}, {0.5f, 0.5f, 0}}, Case{{360, 640, 0}, {1, 1, 0}},
          Case{{-360, -640, 0}, {0, 0, 0}}, Case{{180, 320, 0}, {0.75f, 0.75f, 0}}}) {
        EXPECT_EQ(Coin::viewportTarget(c.p, 720, 1280), c.want);
    }
}

// ---- the remains ----

TEST(EnemyRemains, AskForTheNextSegmentAfterASecondAndOnlyWhileThePlayerIsUp) {
    worldtest::World w;
    w.data = worldtest::levelsOfGrowingLength(1);
    w.data.levels[0] = worldtest::plainLevel(3);
    GameController& gc = w.start();
    ArcherMan& archer = w.addArcher();
    gc.genPosRandom();  // the first segment
    w.run(6);
    const int segment = gc.indexSegmentOfCurrentLevel;

    // Killed while the player's archer is down: the remains wait for it.
    archer.gameObject().setActive(false);
    // The ragdoll is placed directly, with no enemy killed, so a new segment can only come from
    // the remains.
    engine::Weak<GameObject> remains =
        &w.scene().instantiate(content::enemyRagdollTemplate(false), {2, 3, 0}, 0);
    w.run(0.9f);
    EXPECT_EQ(gc.indexSegmentOfCurrentLevel, segment);
    w.run(3);
    EXPECT_EQ(gc.indexSegmentOfCurrentLevel, segment) << "not while the archer is down";
    archer.gameObject().setActive(true);
    w.run(0.1f);
    // Exactly one more: the wait of 3.9 seconds must not have stored up several requests.
    EXPECT_EQ(gc.indexSegmentOfCurrentLevel, segment + 1);
    // The five seconds count from the request, not from the ragdoll's creation: by the end of this
    // run it is 8.8 seconds old, but only about 4.9 have passed since the archer stood up.
    w.run(4.8f);
    EXPECT_TRUE(remains);
    w.run(0.3f);
    EXPECT_FALSE(remains) << "gone five seconds later";
}

}  // namespace
