// The player's arrow: turning along its path, hits on a real enemy (damage, score, the
// stuck mark, the weld), a shield that knocks it off, the recycle six seconds after the
// shot, and a pooled arrow coming back fully reset.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StageFixture.h"
#include "content/Coins.h"
#include "data/Layers.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/FixedJoint.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using stage::Stage;

// Enemies stand well to the right of the archer, at the origin; a shot starts at `x0`.
constexpr float kEnemyX = 10;

// The middle of a part's collider, in the world.
Vec3 middleOf(const GameObject& part) {
    const Vec2 off = part.getComponent<engine::Collider>()->offset();
    return part.transformPoint({off.x, off.y, 0});
}

// An arrow flying flat at the middle of `part` from behind the enemy (it faces -x, toward
// the archer), gravity off so the aim is exact.
Arrow& shootAt(Stage& st, const GameObject& part) {
    const Vec3 at = middleOf(part);
    Arrow& a = st.fly({at.x + 3, at.y, 0}, {-15, 0});
    a.rig->setGravityScale(0);
    return a;
}

// Frames until the arrow has hit something (or `limit` frames went by).
void flyUntilHit(Stage& st, const Arrow& a, int limit = 60) {
    for (int i = 0; i < limit && !a.isTakeDamage; ++i) st.frame();
}

TEST(ArrowFlight, TurnsAlongItsVelocityWithTheOneArgumentArctangent) {
    struct Case {
        const char* name;
        Vec2 velocity;
        float rotation;  // world rotation after one frame, degrees
    };
    const Case cases[] = {
        // vx held at +0.01: about +90 or -90, never the other way round.
        {"straight up", {0, 12}, std::atan(12 / 0.01f) * engine::kRad2Deg},
        {"straight down", {0, -12}, std::atan(-12 / 0.01f) * engine::kRad2Deg},
        {"up and right", {5, 5}, 45},
        // Toward -x the angle stays within (-90, 90); the mirroring carries the direction.
        {"up and left", {-5, 5}, -45},
        {"flat left", {-8, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        Arrow& a = st.fly({0, 30, 0}, c.velocity);
        a.rig->setGravityScale(0);
        a.rig->setVelocity(c.velocity);
        st.frame();
        EXPECT_NEAR(engine::wrapAngle(a.gameObject().rotation()), c.rotation, 1e-2f);
    }
}

TEST(ArrowFlight, ANockedArrowIsOnCoinAndTheShotMovesItAndItsPictureToArrow) {
    Stage st;
    st.seconds(0.3f);
    GameObject& arrow = st.archer().rg2D->gameObject();
    Arrow& a = *arrow.getComponent<Arrow>();
    EXPECT_EQ(arrow.layer(), Layers::Coin);
    EXPECT_EQ(arrow.child(0)->layer(), Layers::Coin);
    EXPECT_FALSE(a.isMoving);
    EXPECT_FALSE(a.trailRender->enabled());
    a.startMoving();
    EXPECT_EQ(arrow.layer(), Layers::Arrow);
    EXPECT_EQ(arrow.child(0)->layer(), Layers::Arrow);
    EXPECT_TRUE(a.isMoving);
    EXPECT_TRUE(a.trailRender->enabled());
    EXPECT_TRUE(a.particleEff->isPlaying());
}

struct HitCase {
    const char* name;
    const char* part;  // path of the struck part under the enemy
    bool fire;
    int damage;  // the enemy's loss
    int score;
};

class ArrowHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(ArrowHits, DamageAndScoreByPartAndFire) {
    const HitCase& c = GetParam();
    Stage st;
    Enemy& enemy = st.addEnemy({kEnemyX, 0, 0});
    st.frame();
    const int hp = enemy.hp;
    const int score = CanvasScript::score;
    const GameObject& part = *enemy.gameObject().find(c.part);
    Arrow& a = shootAt(st, part);
    if (c.fire) a.activeEffectFire(true);
    flyUntilHit(st, a);

    ASSERT_TRUE(a.isTakeDamage);
    EXPECT_EQ(hp - enemy.hp, c.damage);
    EXPECT_EQ(CanvasScript::score - score, c.score);
    EXPECT_EQ(st.cs().textScore->text(), std::to_string(CanvasScript::score));
    // Stuck: the weld on toward the part's body, light, a child of the part, the mark and
    // the blood shown, the trail and the flight effect off.
    GameObject& arrow = a.gameObject();
    EXPECT_EQ(arrow.parent(), &part);
    EXPECT_TRUE(a.fixedJoint->enabled());
    EXPECT_EQ(a.fixedJoint->connectedBody(), part.getComponent<engine::Rigidbody>());
    EXPECT_FLOAT_EQ(a.fixedJoint->frequency(), Arrow::kStickFrequency);
    EXPECT_FLOAT_EQ(a.rig->mass(), Arrow::kStuckMass);
    EXPECT_TRUE(arrow.child(1)->activeSelf());
    EXPECT_TRUE(a.particleBlood->activeSelf());
    EXPECT_FALSE(a.isMoving);
    EXPECT_FALSE(a.trailRender->enabled());
    EXPECT_FALSE(a.particleEff->isEmitting());
    ASSERT_EQ(enemy.listArrow.size(), 1u);
    EXPECT_EQ(enemy.listArrow[0].get(), &a);
    // It stays where it went in and moves with the enemy.
    st.frames(5);
    const Vec3 rel = arrow.position() - part.position();
    enemy.gameObject().setPosition(enemy.gameObject().position() + Vec3{0, 2, 0});
    st.frames(2);
    const Vec3 relAfter = arrow.position() - part.position();
    EXPECT_NEAR(relAfter.x, rel.x, 0.05f);
    EXPECT_NEAR(relAfter.y, rel.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ArrowHits,
    ::testing::Values(HitCase{"body", "bone/than", false, 30, 30},
                      HitCase{"body_on_fire", "bone/than", true, 60, 60},
                      HitCase{"head", "bone/than/head", false, 300, 90},
                      HitCase{"head_on_fire", "bone/than/head", true, 600, 90}),
    [](const ::testing::TestParamInfo<HitCase>& tc) { return std::string(tc.param.name); });

// From the front, where the player's arrows come from: the enemy's bow, held out before
// its head and body, stops none of them, so a shot at the head is a head shot and one at
// the body a body hit.
TEST(ArrowHit, FromTheFrontTheEnemysBowShieldsNeitherItsHeadNorItsBody) {
    struct Case {
        const char* part;
        int damage;
    };
    for (const Case& c : {Case{"bone/than/head", 300}, Case{"bone/than", 30}}) {
        SCOPED_TRACE(c.part);
        Stage st;
        Enemy& enemy = st.addEnemy({kEnemyX, 0, 0});
        st.frame();
        const int hp = enemy.hp;
        const GameObject& part = *enemy.gameObject().find(c.part);
        const Vec3 at = middleOf(part);
        Arrow& a = st.fly({at.x - 4, at.y, 0}, {15, 0});
        a.rig->setGravityScale(0);
        flyUntilHit(st, a);
        ASSERT_TRUE(a.isTakeDamage);
        EXPECT_EQ(hp - enemy.hp, c.damage);
        EXPECT_EQ(a.gameObject().parent(), &part);
    }
}

TEST(ArrowHit, ASecondContactDealsNothingMore) {
    Stage st;
    Enemy& enemy = st.addEnemy({kEnemyX, 0, 0});
    st.frame();
    const int hp = enemy.hp;
    Arrow& a = shootAt(st, *enemy.gameObject().find("bone/than"));
    flyUntilHit(st, a);
    ASSERT_TRUE(a.isTakeDamage);
    const Vec3 at = a.gameObject().position();
    // Another report for the same arrow, as when several contacts begin in one step.
    engine::Collision again;
    again.gameObject = enemy.gameObject().find("bone/than/head");
    again.contacts.push({{kEnemyX, at.y}, {-1, 0}});
    a.onCollisionBegin(again);
    EXPECT_EQ(hp - enemy.hp, 30);
    EXPECT_EQ(CanvasScript::score, 30);
}

TEST(ArrowHit, AShieldKnocksItOffWithNoDamageAndItIsRecycledSixSecondsAfterTheShot) {
    Stage st;
    Enemy& enemy = st.addEnemy({kEnemyX, 0, 0});
    GameObject& shield = *enemy.gameObject().child(3);
    shield.setActive(true);
    st.frame();
    const int hp = enemy.hp;
    const double shotAt = st.rt.time().time();
    Arrow& a = st.fly({kEnemyX - 4, -0.5f, 0}, {15, 0});
    a.rig->setGravityScale(0);
    flyUntilHit(st, a);
    ASSERT_TRUE(a.isTakeDamage);
    a.rig->setGravityScale(1);
    GameObject& arrow = a.gameObject();
    EXPECT_EQ(enemy.hp, hp);
    EXPECT_EQ(CanvasScript::score, 0);
    EXPECT_EQ(arrow.parent(), nullptr) << "it does not stick";
    EXPECT_FALSE(a.fixedJoint->enabled());
    EXPECT_FALSE(arrow.child(1)->activeSelf());
    EXPECT_FALSE(arrow.getComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(enemy.listArrow.empty());
    // It falls away through everything.
    const float y = arrow.position().y;
    st.seconds(1);
    EXPECT_LT(arrow.position().y, y - 1);
    // Still there 5.9 s after the shot, gone at 6.
    while (st.rt.time().time() < shotAt + 5.9) st.frame();
    EXPECT_TRUE(arrow.activeSelf());
    st.seconds(0.2f);
    EXPECT_FALSE(arrow.activeSelf());
}

TEST(ArrowHit, AnArrowStuckInARampIsRecycledSixSecondsAfterTheShotNotAfterItStuck) {
    Stage st;
    GameObject& ramp = st.addWall("Ramp", {kEnemyX, 0, 0}, {1, 6});
    st.frame();
    const double shotAt = st.rt.time().time();
    // A slow shot: it sticks about two seconds later.
    Arrow& a = st.fly({kEnemyX - 4.5f, 0, 0}, {2, 0});
    a.rig->setGravityScale(0);
    flyUntilHit(st, a, 200);
    ASSERT_TRUE(a.isTakeDamage);
    const double stuckAt = st.rt.time().time();
    EXPECT_GT(stuckAt - shotAt, 1.5);
    GameObject& arrow = a.gameObject();
    EXPECT_EQ(arrow.parent(), &ramp);
    EXPECT_EQ(a.fixedJoint->connectedBody(), nullptr) << "held to the world";
    EXPECT_FALSE(arrow.child(1)->activeSelf()) << "no enemy, no mark";
    EXPECT_EQ(CanvasScript::score, 0);
    const Vec3 stuck = arrow.position();
    while (st.rt.time().time() < shotAt + 5.9) st.frame();
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_NEAR(arrow.position().x, stuck.x, 0.05f) << "it stays where it hit";
    EXPECT_NEAR(arrow.position().y, stuck.y, 0.05f);
    st.seconds(0.2f);
    EXPECT_FALSE(arrow.activeSelf());
}

TEST(ArrowPool, ARespawnedArrowIsFullyResetIncludingTheMarkOfItsLastHit) {
    Stage st;
    Enemy& enemy = st.addEnemy({kEnemyX, 0, 0});
    st.frame();
    Arrow& a = shootAt(st, *enemy.gameObject().find("bone/than"));
    a.activeEffectFire(true);
    flyUntilHit(st, a);
    ASSERT_TRUE(a.isTakeDamage);
    GameObject& arrow = a.gameObject();
    ASSERT_TRUE(arrow.child(1)->activeSelf());
    a.myRecycle();
    EXPECT_FALSE(arrow.activeSelf());
    st.frame();

    // The pool hands the same arrow out again, as the archer's nocking does.
    GameObject& again = st.scene().pool().spawn(content::playerArrowTemplate(), {0, 20, 0}, 0);
    ASSERT_EQ(&again, &arrow);
    EXPECT_EQ(a.firedamage, 0);
    EXPECT_FALSE(a.particleFire->activeSelf());
    EXPECT_FALSE(a.isTakeDamage);
    EXPECT_FALSE(a.isMoving);
    EXPECT_FLOAT_EQ(a.rig->mass(), Arrow::kFlightMass);
    EXPECT_TRUE(arrow.getComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(a.fixedJoint->enabled());
    EXPECT_EQ(a.fixedJoint->connectedBody(), nullptr);
    EXPECT_FALSE(arrow.child(1)->activeSelf()) << "the stuck mark must not come back";
    EXPECT_FALSE(a.particleBlood->activeSelf());
    EXPECT_FALSE(a.trailRender->enabled());
    EXPECT_EQ(a.trailRender->positionCount(), 0);
    EXPECT_EQ(arrow.layer(), Layers::Coin);
    EXPECT_EQ(arrow.child(0)->layer(), Layers::Coin);
    EXPECT_EQ(arrow.parent(), nullptr);
    // No recycle left over from the last flight.
    a.rig->setKinematic(true);
    st.seconds(6.5f);
    EXPECT_TRUE(arrow.activeSelf());
}

}  // namespace

namespace {

TEST(ArrowPool, AnArrowHiddenWithWhatItStuckInGoesBackToThePoolWhenThatIsShownAgain) {
    Stage st;
    GameObject& ramp = st.addWall("Ramp", {kEnemyX, 0, 0}, {1, 6});
    st.frame();
    Arrow& a = st.fly({kEnemyX - 3, 0, 0}, {15, 0});
    a.rig->setGravityScale(0);
    flyUntilHit(st, a);
    GameObject& arrow = a.gameObject();
    ASSERT_EQ(arrow.parent(), &ramp);
    // The ramp goes back to its pool with the arrow in it before the arrow's own recycle
    // (which ends with the hiding), and comes out again later.
    ramp.setActive(false);
    st.seconds(7);
    ramp.setActive(true);
    st.frames(2);
    EXPECT_FALSE(arrow.activeInHierarchy()) << "no stale arrow in the reused ramp";
    GameObject& again = st.scene().pool().spawn(content::playerArrowTemplate(), {0, 20, 0}, 0);
    EXPECT_EQ(&again, &arrow) << "it went back to the pool";
    EXPECT_EQ(again.parent(), nullptr);
    EXPECT_TRUE(again.activeInHierarchy());
    st.frames(2);
    EXPECT_TRUE(again.activeInHierarchy()) << "a fresh spawn is not taken back";
}

TEST(ArrowPool, AnArrowShotAgainIsNotTakenWithTheEnemyItOnceStuckIn) {
    Stage st;
    Enemy& enemy = st.addEnemy({kEnemyX, 0, 0});
    GameObject& ramp = st.addWall("Ramp", {kEnemyX - 6, 10, 0}, {1, 6});
    st.frame();
    Arrow& a = shootAt(st, *enemy.gameObject().find("bone/than"));
    flyUntilHit(st, a);
    ASSERT_EQ(enemy.listArrow.size(), 1u);
    a.myRecycle();
    st.frame();
    Arrow& again = st.fly({kEnemyX - 9, 10, 0}, {15, 0});
    ASSERT_EQ(&again, &a);
    again.rig->setGravityScale(0);
    flyUntilHit(st, again);
    ASSERT_EQ(again.gameObject().parent(), &ramp);
    EXPECT_FALSE(enemy.listArrow[0]) << "the entry was for its last life";

    enemy.headShot({0, 0, 0});  // its death clears the arrows stuck in it
    st.frame();
    EXPECT_TRUE(again.gameObject().activeInHierarchy()) << "it stays in the ramp";
    EXPECT_EQ(again.gameObject().parent(), &ramp);
}

TEST(ArrowPool, ArrowsInAnEnemyThatDiesGoBackToThePoolInsteadOfGoingWithIt) {
    Stage st;
    Enemy& enemy = st.addEnemy({kEnemyX, 0, 0});
    st.frame();
    Arrow& a = shootAt(st, *enemy.gameObject().find("bone/than"));
    flyUntilHit(st, a);
    ASSERT_TRUE(a.gameObject().isChildOf(enemy.gameObject()));
    engine::Weak<GameObject> arrow(&a.gameObject());
    engine::Weak<GameObject> body(&enemy.gameObject());
    const size_t idle = st.scene().pool().idleCount(content::playerArrowTemplate());
    enemy.headShot({0, 0, 0});
    st.frames(2);
    ASSERT_FALSE(body);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->parent(), nullptr);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(st.scene().pool().idleCount(content::playerArrowTemplate()), idle + 1);
    EXPECT_EQ(&st.scene().pool().spawn(content::playerArrowTemplate(), {0, 20, 0}, 0), arrow.get());
}

TEST(ArrowPool, NockedArrowsStayInTheHandWhileTheArcherIsHidden) {
    Stage st;
    st.seconds(0.3f);
    ArcherMan& man = st.archer();
    man.prepareTripleArrow();
    GameObject* held[3] = {&man.rg2D->gameObject(), &man.rg2DEx[0]->gameObject(),
                           &man.rg2DEx[1]->gameObject()};
    st.man().setActive(false);
    st.seconds(1);
    st.man().setActive(true);
    st.frames(2);
    ASSERT_TRUE(man.rg2D && man.rg2DEx[0] && man.rg2DEx[1]);
    EXPECT_EQ(&man.rg2D->gameObject(), held[0]);
    EXPECT_EQ(held[0]->parent(), man.posLHand);
    EXPECT_EQ(held[1]->parent(), man.posLHand2);
    EXPECT_EQ(held[2]->parent(), man.posLHand3);
    for (GameObject* o : held) {
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_TRUE(o->getComponent<engine::Rigidbody>()->isKinematic());
    }
}

TEST(ArrowPool, ACoinFallingOnTheNockedArrowLeavesItInTheHand) {
    // The coins of a fallen enemy fly about the archer; one landing on the arrow in the
    // hand must not weld it to the coin (the archer would hold a weightless arrow that
    // flies off at sixty times the speed, and no fresh one would be nocked).
    Stage st;
    st.seconds(0.3f);
    ArcherMan& man = st.archer();
    GameObject& held = man.rg2D->gameObject();
    const Vec3 point = held.transformPoint({0.2f, 0, 0});
    for (float dx : {-0.1f, 0.0f, 0.1f}) {
        st.scene().pool().spawn(content::coinTemplate(), point + Vec3{dx, 0.6f, 0}, 0);
    }
    st.seconds(1);
    ASSERT_TRUE(man.rg2D);
    EXPECT_EQ(&man.rg2D->gameObject(), &held);
    EXPECT_EQ(held.parent(), man.posLHand);
    const Arrow& a = *held.getComponent<Arrow>();
    EXPECT_FALSE(a.isTakeDamage);
    EXPECT_FLOAT_EQ(man.rg2D->mass(), Arrow::kFlightMass);
}

}  // namespace
