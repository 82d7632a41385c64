// Arrows against the obstacles, with real shots: a blade flings an arrow (of either side)
// off, spinning, unstuck and harmless; anything not an arrow is left alone; an arrow in the
// wooden bar sticks in it and swings with it.

#include <gtest/gtest.h>

#include <cmath>

#include "content/Obstacles.h"
#include "data/Layers.h"
#include "enemy/ArrowEnemy.h"
#include "engine/CircleCollider.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/FixedJoint.h"
#include "engine/HingeJoint.h"
#include "engine/ObjectPool.h"
#include "player/StageFixture.h"
#include "world/CollideSawCheck.h"
#include "world/Saw.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using stage::Stage;

// An obstacle far above the archer, out of everything else's way.
constexpr Vec3 kObstacleAt{0, 40, 0};

void flyUntilHit(Stage& st, const Arrow& a, int limit = 60) {
    for (int i = 0; i < limit && !a.isTakeDamage; ++i) st.frame();
}

GameObject& bladeOf(GameObject& sawRoot) {
    return *sawRoot.find("carriage/blade");
}

// A saw whose track stands still (its blade still spins), so that a shot aims true.
GameObject& stillSaw(Stage& st) {
    GameObject& root = st.scene().instantiate(content::sawTemplate(), kObstacleAt, 0);
    root.find("carriage")->getComponent<Saw>()->dt = 0;
    return root;
}

TEST(SawBlade, APlayerArrowShotIntoABladeIsFlungOffSpinningUnstuckAndHarmless) {
    Stage st;
    GameObject& saw = stillSaw(st);
    Enemy& enemy = st.addEnemy({-12, 40, 0});  // behind the blade, in the arrow's line
    st.frame();
    GameObject& blade = bladeOf(saw);
    const Vec3 at = blade.position();
    const int hp = enemy.hp;
    const int score = CanvasScript::score;
    Arrow& a = st.fly({at.x + 4, at.y, 0}, {-20, 0});
    a.rig->setGravityScale(0);
    flyUntilHit(st, a);
    ASSERT_TRUE(a.isTakeDamage);
    GameObject& arrow = a.gameObject();
    const float xAtHit = arrow.position().x;
    st.frames(10);
    // Not joined to the blade, not carried by it, dynamic, spinning, thrown back (+x) and
    // up off the blade (gravity is off for it).
    EXPECT_FALSE(a.fixedJoint->enabled());
    EXPECT_NE(arrow.parent(), &blade);
    EXPECT_FALSE(a.rig->isKinematic());
    EXPECT_FALSE(a.isMoving);
    EXPECT_GT(std::fabs(a.rig->angularVelocity()), 1.0f);
    EXPECT_GT(arrow.position().x, xAtHit);
    EXPECT_GT(a.rig->velocity().y, 0);
    // It never reached the enemy behind, and scored nothing.
    st.frames(40);
    EXPECT_EQ(enemy.hp, hp);
    EXPECT_EQ(CanvasScript::score, score);
    // The blade still spins and rides its track.
    EXPECT_NEAR(blade.getComponent<engine::Rigidbody>()->angularVelocity(), Saw::kSpin, 1e-2f);
}

TEST(SawBlade, AnEnemyArrowShotIntoABladeIsFlungOffSpinningAndUnstuck) {
    Stage st;
    GameObject& saw = stillSaw(st);
    st.frame();
    GameObject& blade = bladeOf(saw);
    const Vec3 at = blade.position();
    // An enemy arrow launched toward +x, as the enemy's shot leaves it.
    GameObject& arrow =
        st.scene().pool().spawn(content::enemyArrowTemplate(), {at.x - 4, at.y, 0}, 0);
    ArrowEnemy& a = *arrow.getComponent<ArrowEnemy>();
    a.rig->setKinematic(false);
    a.rig->setGravityScale(0);
    a.rig->setVelocity({20, 0});
    a.startMoving();
    for (int i = 0; i < 60 && !a.isTakeDamage; ++i) st.frame();
    ASSERT_TRUE(a.isTakeDamage);
    const float xAtHit = arrow.position().x;
    st.frames(10);
    EXPECT_FALSE(a.fixedJoint->enabled());
    EXPECT_NE(arrow.parent(), &blade);
    EXPECT_FALSE(a.rig->isKinematic());
    EXPECT_FALSE(a.isMoving);
    EXPECT_GT(std::fabs(a.rig->angularVelocity()), 1.0f);
    EXPECT_LT(arrow.position().x, xAtHit);  // thrown back toward -x
    EXPECT_GT(a.rig->velocity().y, 0);      // and up
}

TEST(SawBlade, WhatIsNotAnArrowIsLeftToThePhysics) {
    struct Case {
        const char* name;
        bool flung;
    };
    const Case cases[] = {{"Coin", false}, {"dau", false},       {"weight", false},
                          {"Arrow", true}, {"ArrowEnemy", true}, {"Arrow(Clone)", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        GameObject& saw = stillSaw(st);
        st.frame();
        const Vec3 at = bladeOf(saw).position();
        // A kinematic body carried into the blade's rim: only the fling makes it dynamic (the
        // direction of the fling is shown by the real shots above).
        GameObject& o = st.scene().createObject(c.name);
        o.setPosition(at + Vec3{3, 0, 0});
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.setKinematic(true);
        o.addComponent<engine::CircleCollider>(0.2f);
        for (int i = 0; i < 12 && rb.isKinematic(); ++i) {
            o.setPosition(o.position() - Vec3{0.2f, 0, 0});
            st.frame();
        }
        EXPECT_EQ(!rb.isKinematic(), c.flung);
    }
}

TEST(WoodenBar, AnArrowShotIntoItSticksAndSwingsWithIt) {
    Stage st;
    GameObject& root = st.scene().instantiate(content::woodenBarTemplate(), kObstacleAt, 0);
    st.frame();
    GameObject& bar = *root.find("bar");
    const Vec3 mid = bar.position();
    Arrow& a = st.fly({mid.x + 4, mid.y - 1.5f, 0}, {-25, 0});
    a.rig->setGravityScale(0);
    flyUntilHit(st, a);
    ASSERT_TRUE(a.isTakeDamage);
    EXPECT_EQ(a.gameObject().parent(), &bar);
    EXPECT_TRUE(a.fixedJoint->enabled());
    // The hit swings the bar about its hinge, and the arrow goes with it.
    const Vec3 offset = bar.inverseTransformPoint(a.gameObject().position());
    st.frames(15);
    EXPECT_GT(std::fabs(engine::wrapAngle(bar.rotation())), 2.0f);
    const Vec3 now = bar.inverseTransformPoint(a.gameObject().position());
    EXPECT_NEAR(now.x, offset.x, 0.1f);
    EXPECT_NEAR(now.y, offset.y, 0.1f);
}

TEST(ObstacleTemplates, ComeInKindOrderWithTheirMovers) {
    const auto tpls = content::obstacleTemplates();
    ASSERT_EQ(tpls.size(), 4u);
    const char* names[] = {"LUOICUA", "THANHGO", "XICH", "LUOICUA2"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tpls[i]->name, names[i]);
    Stage st;
    GameObject& chain = st.scene().instantiate(*tpls[2], kObstacleAt, 0);
    st.frames(5);
    // The chain hangs: every link and the weight joined, the weight below the top.
    std::vector<engine::HingeJoint*> hinges;
    for (auto* h : chain.getComponentsInChildren<engine::HingeJoint>()) hinges.push_back(h);
    EXPECT_EQ(hinges.size(), 10u);
    for (auto* h : hinges) EXPECT_TRUE(h->isActive());
    // Nine links of about half a unit below a top 6.5 above the place.
    EXPECT_LT(chain.find("weight")->position().y, kObstacleAt.y + 6.5f - 4);
}

}  // namespace

namespace {

// What an arrow strikes sounds as metal or wood: every part of each obstacle, by kind.
TEST(CollideSawCheckTest, TheBladesAndTheChainAreMetalTheWoodenBarIsWood) {
    struct Case {
        const char* name;
        const engine::Template& tpl;
        bool metal;
    };
    const Case cases[] = {{"saw", content::sawTemplate(), true},
                          {"twin saw", content::twinSawTemplate(), true},
                          {"chain", content::chainTemplate(), true},
                          {"wooden bar", content::woodenBarTemplate(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        GameObject& root = st.scene().instantiate(c.tpl, {0, 0, 0}, 0);
        int struckParts = 0;
        for (GameObject* o : st.scene().allObjects()) {
            if (&o->root() != &root || !o->getComponent<engine::Collider>()) continue;
            ++struckParts;
            EXPECT_EQ(CollideSawCheck::isMetal(*o), c.metal) << o->path();
        }
        EXPECT_GT(struckParts, 0);
    }
    Stage st;
    EXPECT_FALSE(CollideSawCheck::isMetal(st.scene().createObject("Ramp")));
}

}  // namespace
