// The enemy's arrow in flight: which contact hurts the player's archer and by how much,
// sticking on every later contact, the glance off the player's shield, the removal eight
// seconds after the launch, and the turn along the flight.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "content/Archers.h"
#include "content/Game.h"
#include "data/Layers.h"
#include "enemy/ArrowEnemy.h"
#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/Collider.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/TrailRenderer.h"
#include "engine/Weak.h"
#include "player/ArcherMan.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kStep = 0.02f;

class ArrowFixture : public ::testing::Test {
  protected:
    ArrowFixture() {
        // A player's archer standing at the origin: a head over a torso, on its own layer.
        root = &scene().createObject("Player");
        root->setTag("Player");
        archer = &root->addComponent<ArcherMan>();
        archer->hp = 1000;
        part("than", {0, -1, 0}, {0.3f, 1.2f});
        part("head", {0, 0.2f, 0}, {0.4f, 0.4f});
    }
    ~ArrowFixture() override {
        if (ArcherMan::instance == archer) ArcherMan::instance = nullptr;
    }
    engine::Scene& scene() { return rt.activeScene(); }
    void frame() { rt.frame(kStep); }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) frame();
    }
    GameObject& part(const char* name, Vec3 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = scene().createObject(name, parent ? parent : root);
        o.setLayer(Layers::PlayerBody);
        o.setLocalPosition(at);
        o.addComponent<engine::Rigidbody>().setKinematic(true);
        o.addComponent<engine::BoxCollider>().setSize(size);
        return o;
    }
    // A static slab (a ramp made solid) with its top at `top`.
    GameObject& slab(Vec3 at, Vec2 size) {
        GameObject& o = scene().createObject("Ramp");
        o.setLayer(Layers::Ramp);
        o.setPosition(at);
        o.addComponent<engine::BoxCollider>().setSize(size);
        return o;
    }
    // An enemy arrow let go at `from` with velocity `v`, as the shot lets it go; with
    // `pooled`, one from the scene's pool, as the enemy arms itself.
    ArrowEnemy& launch(Vec3 from, Vec2 v, float gravityScale = 0, bool pooled = false) {
        GameObject& o = pooled ? scene().pool().spawn(content::enemyArrowTemplate(), from, 0)
                               : scene().instantiate(content::enemyArrowTemplate(), from, 0);
        auto* a = o.getComponent<ArrowEnemy>();
        a->rig->setKinematic(false);
        a->rig->setGravityScale(gravityScale);
        a->startMoving();
        a->rig->setVelocity(v);
        return *a;
    }

    engine::Runtime rt{game::runtimeConfig()};
    GameObject* root = nullptr;
    ArcherMan* archer = nullptr;
};

struct HurtCase {
    const char* name;
    float y;  // height of the flight
    int damage;
};

class ArrowHurts : public ArrowFixture, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(ArrowHurts, TheFirstContactWithTheArcherPassesItsDamageAndTheArrowSticks) {
    ArrowEnemy& a = launch({4, GetParam().y, 0}, {-20, 0});
    EXPECT_EQ(a.gameObject().layer(), Layers::ArrowEnemy);
    run(0.5f);
    EXPECT_EQ(archer->hp, 1000 - GetParam().damage);
    ASSERT_EQ(archer->listArrow.size(), 1u);
    EXPECT_EQ(archer->listArrow[0].get(), &a);
    EXPECT_TRUE(a.isTakeDamage);
    EXPECT_FALSE(a.isMoving);
    EXPECT_TRUE(a.fixedJoint->enabled());
    EXPECT_TRUE(a.gameObject().isChildOf(*root));
    EXPECT_TRUE(a.particleBlood->activeSelf());
    EXPECT_FLOAT_EQ(a.rig->mass(), ArrowEnemy::kStuckMass);
}

INSTANTIATE_TEST_SUITE_P(Parts, ArrowHurts,
                         ::testing::Values(HurtCase{"head", 0.2f, 90}, HurtCase{"body", -1.2f, 30}),
                         [](const ::testing::TestParamInfo<HurtCase>& tc) {
                             return std::string(tc.param.name);
                         });

TEST_F(ArrowFixture, AFirstContactWithARampLeavesTheArrowUnableToHurt) {
    // A ramp edge in the way: the arrow glances into it first, then slides on.
    GameObject& ramp = slab({2.5f, -1, 0}, {0.4f, 0.4f});
    ArrowEnemy& a = launch({4, -1, 0}, {-20, 0});
    run(0.3f);
    EXPECT_TRUE(a.isTakeDamage);
    EXPECT_TRUE(a.gameObject().isChildOf(ramp));
    // Pushed on into the archer now, it sticks without a hit.
    a.gameObject().setParent(nullptr);
    a.fixedJoint->setEnabled(false);
    a.gameObject().setPosition({1, -1, 0});
    a.rig->setVelocity({-20, 0});
    run(0.3f);
    EXPECT_EQ(archer->hp, 1000);
    EXPECT_TRUE(archer->listArrow.empty());
}

TEST_F(ArrowFixture, ASecondContactWithTheArcherSticksWithoutASecondHit) {
    ArrowEnemy& a = launch({4, -1.2f, 0}, {-20, 0});
    run(0.3f);
    ASSERT_EQ(archer->hp, 970);
    // Torn out and thrown at the head: it sticks again, hurting nothing.
    GameObject* head = root->find("head");
    a.gameObject().setParent(nullptr);
    a.fixedJoint->setEnabled(false);
    a.gameObject().setPosition({3, 0.2f, 0});
    a.rig->setVelocity({-20, 0});
    run(0.3f);
    EXPECT_EQ(archer->hp, 970);
    EXPECT_EQ(archer->listArrow.size(), 1u);
    EXPECT_TRUE(a.gameObject().isChildOf(*head));
    EXPECT_TRUE(a.fixedJoint->enabled());
}

TEST_F(ArrowFixture, TheShieldTurnsItAsideWithoutHurtAndItIsStillRemovedEightSecondsAfterLaunch) {
    GameObject& shield = scene().createObject("shield", root);
    GameObject& col = part("PShield", {0, 0, 0}, {0.2f, 0.2f}, &shield);
    col.removeComponent(*col.getComponent<engine::BoxCollider>());
    col.addComponent<engine::CircleCollider>().setRadius(1.5f);
    ArrowEnemy& a = launch({5, -0.5f, 0}, {-20, 0}, 1);
    engine::Weak<GameObject> arrow = &a.gameObject();
    run(0.5f);
    EXPECT_EQ(archer->hp, 1000);
    EXPECT_TRUE(a.isTakeDamage);
    EXPECT_FALSE(a.isMoving);
    EXPECT_FALSE(a.gameObject().getComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(a.fixedJoint->enabled());
    EXPECT_EQ(a.gameObject().parent(), nullptr);
    run(7.3f);
    EXPECT_TRUE(arrow);
    run(0.3f);
    EXPECT_FALSE(arrow) << "removed 8 s after its launch";
}

TEST_F(ArrowFixture, ItTurnsAlongItsFlightAndStraightUpIsDrawnNearlyUprightNotFlipped) {
    ArrowEnemy& a = launch({20, 5, 0}, {0, 12});
    frame();
    EXPECT_NEAR(a.gameObject().rotation(), 90, 0.5f);
    a.rig->setVelocity({-10, 10});
    frame();
    // Flying up-left, the arrow keeps its x axis to the right and turns -45 degrees.
    EXPECT_NEAR(a.gameObject().rotation(), -45, 1.0f);
}

TEST_F(ArrowFixture, AnArrowHiddenWithTheRampItStuckInGoesWhenTheRampIsShownAgain) {
    GameObject& ramp = slab({2.5f, -1, 0}, {0.4f, 0.4f});
    ArrowEnemy& a = launch({4, -1, 0}, {-20, 0}, 0, true);
    GameObject& arrow = a.gameObject();
    run(0.3f);
    ASSERT_TRUE(arrow.isChildOf(ramp));
    ramp.setActive(false);  // back to the pool before the arrow's removal
    run(9);
    ASSERT_TRUE(arrow.activeSelf()) << "its removal ended with the hiding";
    ramp.setActive(true);  // reused
    frame();
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_FALSE(arrow.activeInHierarchy());
    EXPECT_EQ(scene().pool().idleCount(content::enemyArrowTemplate()), 1u);
    // Handed out again, it leaves the ramp and stays out.
    ArrowEnemy& again = launch({4, 5, 0}, {-20, 0}, 0, true);
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(arrow.parent(), nullptr);
    frame();
    EXPECT_TRUE(arrow.activeInHierarchy());
}

// What an enemy arrow handed out by the pool looks like, and what the run draws next.
struct Armed {
    bool sameObject = false;
    uint64_t nextDraw = 0;
    int indexBow = -1;
    float mass = 0;
    bool rootShown = false, jointOn = true, colliderOn = false, bloodShown = true;
    bool hurt = true, moving = true, trailOn = true;
    int layer = -1;
    bool operator==(const Armed&) const = default;
};

// An arrow shot into a ramp, then gone (back to the pool, or destroyed), then the next one
// handed out in the enemy's hand.
Armed armAgain(bool recycled) {
    engine::RuntimeConfig cfg = game::runtimeConfig();
    cfg.seed = 5;
    engine::Runtime r(cfg);
    engine::Scene& s = r.activeScene();
    GameObject& ramp = s.createObject("Ramp");
    ramp.setLayer(Layers::Ramp);
    ramp.setPosition({2.5f, -1, 0});
    ramp.addComponent<engine::Rigidbody>().setKinematic(true);
    ramp.addComponent<engine::BoxCollider>().setSize({0.4f, 0.4f});
    const engine::Template& tpl = content::enemyArrowTemplate();
    GameObject& first = s.pool().spawn(tpl, {4, -1, 0}, 0);
    auto* a = first.getComponent<ArrowEnemy>();
    a->rig->setKinematic(false);
    a->rig->setGravityScale(0);
    a->startMoving();
    a->rig->setVelocity({-20, 0});
    for (int i = 0; i < 15; ++i) r.frame(kStep);
    EXPECT_TRUE(first.isChildOf(ramp));
    EXPECT_FLOAT_EQ(a->rig->mass(), ArrowEnemy::kStuckMass);
    if (recycled) {
        a->myRecycle();
    } else {
        first.destroy();
    }
    r.frame(kStep);
    GameObject& next = s.pool().spawn(tpl, {-3, 1, 0}, 0);
    r.frame(kStep);
    auto* b = next.getComponent<ArrowEnemy>();
    Armed out;
    out.sameObject = &next == &first;
    out.nextDraw = r.random().nextU64();
    out.indexBow = b->indexBow;
    out.mass = b->rig->mass();
    out.rootShown = next.parent() == nullptr && next.activeInHierarchy();
    out.jointOn = b->fixedJoint->enabled();
    out.colliderOn = next.getComponent<engine::Collider>()->enabled();
    out.bloodShown = b->particleBlood->activeSelf();
    out.hurt = b->isTakeDamage;
    out.moving = b->isMoving;
    out.trailOn = b->trailRender->enabled();
    out.layer = next.layer();
    return out;
}

TEST(ArrowEnemyPool, AnArrowBackFromThePoolIsAsANewOneAndTheRunDrawsTheSame) {
    Armed reused = armAgain(true);
    Armed fresh = armAgain(false);
    EXPECT_TRUE(reused.sameObject);
    EXPECT_FALSE(fresh.sameObject);
    EXPECT_TRUE(reused.rootShown);
    EXPECT_FALSE(reused.jointOn);
    EXPECT_TRUE(reused.colliderOn);
    EXPECT_FALSE(reused.bloodShown);
    EXPECT_FALSE(reused.hurt);
    EXPECT_EQ(reused.layer, Layers::Coin);
    fresh.sameObject = reused.sameObject;
    EXPECT_EQ(reused, fresh) << "mass " << reused.mass << " vs " << fresh.mass << ", index "
                             << reused.indexBow << " vs " << fresh.indexBow;
}

TEST_F(ArrowFixture, AnArrowShotAgainIsNoLongerOneOfThoseStuckInTheArcher) {
    ArrowEnemy& a = launch({4, -1.2f, 0}, {-20, 0}, 0, true);
    run(0.3f);
    ASSERT_EQ(archer->hp, 970);
    ASSERT_EQ(archer->listArrow.size(), 1u);
    a.myRecycle();
    frame();
    GameObject& ramp = slab({2.5f, 3, 0}, {0.4f, 0.4f});
    ArrowEnemy& again = launch({4, 3, 0}, {-20, 0}, 0, true);
    ASSERT_EQ(&again, &a);
    EXPECT_FALSE(archer->listArrow[0]) << "the entry was for its last life";
    run(0.3f);
    ASSERT_TRUE(again.gameObject().isChildOf(ramp));
    ASSERT_TRUE(again.isTakeDamage);
    // The archer clearing its stuck arrows (at its death) leaves the one in the ramp alone.
    archer->recycleAllArrowChildren();
    frame();
    EXPECT_TRUE(again.gameObject().activeInHierarchy());
    EXPECT_TRUE(again.gameObject().isChildOf(ramp));

    // Shot into the archer in a third life, it hurts again, bleeds, and its stale entry
    // makes room for it.
    again.myRecycle();
    frame();
    ArrowEnemy& third = launch({4, -1.2f, 0}, {-20, 0}, 0, true);
    ASSERT_EQ(&third, &a);
    run(0.3f);
    EXPECT_EQ(archer->hp, 940);
    ASSERT_EQ(archer->listArrow.size(), 1u);
    EXPECT_EQ(archer->listArrow[0].get(), &third);
    EXPECT_TRUE(third.particleBlood->activeInHierarchy());
    EXPECT_GT(third.particleBlood->getComponent<engine::ParticleSystem>()->particleCount(), 0);
}

TEST_F(ArrowFixture, RemovingTwiceIsHarmless) {
    ArrowEnemy& a = launch({20, 5, 0}, {-5, 0});
    engine::Weak<GameObject> arrow = &a.gameObject();
    a.myRecycle();
    a.myRecycle();  // by the archer and by the removal in the same step
    frame();
    EXPECT_FALSE(arrow);
}

}  // namespace
