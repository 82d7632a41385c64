// Rigid bodies: the force rule, kinematic bodies following their transform, switching
// body types, write-back of poses, time scale 0 and determinism.

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/HingeJoint.h"

namespace {

using engine::ForceMode;
using engine::Rigidbody;
using namespace physics_test;

using PhysicsBodyTest = PhysicsFixture;

struct ForceCase {
    float mass;
    Vec2 force;
    float gravityScale;
};

TEST_F(PhysicsBodyTest, AForceAddedOnceChangesVelocityByForceTimesStepOverMass) {
    const ForceCase cases[] = {
        {0.06f, {45.0f, 0.0f}, 0.0f},   // a full-power arrow launch
        {0.06f, {12.6f, -3.0f}, 1.0f},  // a weak launch, with gravity acting as well
        {0.001f, {0.5f, 0.5f}, 1.0f},   // a stuck arrow being nudged
        {1.0f, {-10.0f, 20.0f}, 0.0f},  // a ragdoll part
        {5.0f, {100.0f, 0.0f}, 2.0f},   // heavy, double gravity
    };
    for (const ForceCase& c : cases) {
        Runtime run;
        GameObject& o = run.activeScene().createObject("body");
        o.setPosition({0, 50, 0});
        auto& rb = o.addComponent<Rigidbody>();
        o.addComponent<engine::BoxCollider>(Vec2{1.0f, 0.1f});
        rb.setMass(c.mass);
        rb.setGravityScale(c.gravityScale);
        rb.setVelocity({1, 2});
        rb.addForce(c.force, ForceMode::Force);
        run.frame(0.02f);
        const float g = -9.81f * c.gravityScale * 0.02f;
        const Vec2 expected{1 + c.force.x * 0.02f / c.mass, 2 + c.force.y * 0.02f / c.mass + g};
        const float tol = 1e-4f * (1 + std::fabs(expected.x) + std::fabs(expected.y));
        expectNear(rb.velocity(), expected, tol, "after the step");
        // Once means once: the next step adds only gravity.
        run.frame(0.02f);
        expectNear(rb.velocity(), {expected.x, expected.y + g}, tol, "one step later");
    }
}

TEST_F(PhysicsBodyTest, ForceRuleHoldsForAnotherPhysicsStepLength) {
    engine::RuntimeConfig cfg;
    cfg.fixedDeltaTime = 0.01f;
    Runtime rt2(cfg);
    GameObject& o = rt2.activeScene().createObject("arrow");
    auto& rb = o.addComponent<Rigidbody>();
    o.addComponent<engine::BoxCollider>(Vec2{1.0f, 0.1f});
    rb.setMass(0.06f);
    rb.setGravityScale(0);
    rb.addForce({30, 0});
    rt2.frame(0.01f);
    EXPECT_NEAR(rb.velocity().x, 30 * 0.01f / 0.06f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ImpulseActsAtOnceAndMassChangesApplyImmediately) {
    auto& rb = box("arrow", {0, 10}, {1, 0.1f});
    rb.setGravityScale(0);
    rb.setMass(0.5f);
    rb.addForce({1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);  // before any step
    rb.setMass(0.001f);                         // a stuck arrow's mass
    rb.addForce({0.001f, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, AForceAddedBeforeSettingTheVelocityActsOnTopOfIt) {
    // The ragdoll push: force first, then the velocity is set; the step adds the force.
    auto& rb = box("torso", {0, 10}, {0.5f, 1});
    rb.setMass(2);
    rb.addForce({50, 0});
    rb.setVelocity({-5, 15});
    frames(1);
    expectNear(rb.velocity(), {-5 + 50 * kStep / 2, 15 - 9.81f * kStep}, 1e-4f);
}

TEST_F(PhysicsBodyTest, ForcesOnKinematicOrSwitchedOffBodiesAreIgnored) {
    auto& rb = box("held", {0, 0}, {1, 0.1f});
    rb.setKinematic(true);
    rb.addForce({100, 0});
    rb.addForce({100, 0}, ForceMode::Impulse);
    frames(2);
    expectNear(rb.velocity(), {0, 0}, 1e-6f);
    rb.setEnabled(false);
    rb.addForce({100, 0});
    rb.setEnabled(true);
    rb.setKinematic(false);
    rb.setGravityScale(0);
    frames(1);
    expectNear(rb.velocity(), {0, 0}, 1e-6f);
}

TEST_F(PhysicsBodyTest, AtForcePositionAddsTurnAndTorqueTurnsTheBody) {
    auto& a = box("a", {0, 0}, {1, 1});
    auto& b = box("b", {5, 0}, {1, 1});
    a.setGravityScale(0);
    b.setGravityScale(0);
    a.addForceAtPosition({0, 10}, {0.5f, 0});  // push up at the right edge: turns CCW
    b.addTorque(-1);
    frames(1);
    EXPECT_NEAR(a.velocity().y, 10 * kStep / 1, 1e-4f);
    EXPECT_GT(a.angularVelocity(), 0);
    EXPECT_LT(b.angularVelocity(), 0);
    // A unit box of mass 1 has inertia 1/6: torque -1 for one step turns it by -0.12 rad/s.
    EXPECT_NEAR(b.angularVelocity(), -1 * kStep / (1.0f / 6.0f) * engine::kRad2Deg, 0.05f);
}

struct ParentMotion {
    const char* name;
    Vec3 step;   // parent moves this much per frame
    float turn;  // and turns this many degrees
    Vec3 parentScale;
};

TEST_F(PhysicsBodyTest, KinematicChildFollowsAMovingAndTurningParent) {
    const ParentMotion cases[] = {
        {"moving", {0.1f, 0.05f, 0}, 0, {1, 1, 1}},
        {"turning", {0, 0, 0}, 7, {1, 1, 1}},
        {"moving and turning", {0.2f, -0.1f, 0}, -11, {1, 1, 1}},
        {"mirrored hand", {0.1f, 0.1f, 0}, 5, {-1, 1, 1}},
    };
    for (const ParentMotion& m : cases) {
        Runtime rt2;
        GameObject& hand = rt2.activeScene().createObject("hand");
        hand.setLocalScale(m.parentScale);
        GameObject& arrow = rt2.activeScene().createObject("arrow", &hand);
        arrow.setLocalPosition({0.5f, 0.2f, 0});
        arrow.setLocalRotation(180);
        auto& rb = arrow.addComponent<Rigidbody>();
        rb.setKinematic(true);
        arrow.addComponent<engine::BoxCollider>(Vec2{1.0f, 0.1f});
        for (int i = 0; i < 20; ++i) {
            hand.setLocalPosition(hand.localPosition() + m.step);
            hand.setLocalRotation(hand.localRotation() + m.turn);
            rt2.frame(0.02f);
            ASSERT_NEAR(rb.position().x, arrow.position().x, 1e-4f) << m.name << " frame " << i;
            ASSERT_NEAR(rb.position().y, arrow.position().y, 1e-4f) << m.name << " frame " << i;
            // The body's x axis is the arrow's world x axis (mirroring included).
            const Vec2 axis = arrow.localToWorld().transformVector({1, 0}).normalized();
            const float a = rb.rotation() * engine::kDeg2Rad;
            const Vec2 bodyX =
                Vec2{std::cos(a), std::sin(a)} * (m.parentScale.x < 0 ? -1.0f : 1.0f);
            ASSERT_NEAR(dot(axis, bodyX), 1.0f, 1e-4f) << m.name << " frame " << i;
        }
        // The transform is the kinematic body's master: nothing pulled it away.
        EXPECT_NEAR(arrow.localPosition().x, 0.5f, 1e-5f) << m.name;
    }
}

TEST_F(PhysicsBodyTest, KinematicBodyCarriesItsShapeAlong) {
    // A platform moved under a sleeping ball wakes it and holds it at the new height.
    GameObject& platform = object("platform", {0, 0});
    auto& prb = platform.addComponent<Rigidbody>();
    prb.setKinematic(true);
    platform.addComponent<engine::BoxCollider>(Vec2{4, 0.5f});
    auto& b = ball("ball", {0, 1}, 0.25f);
    frames(150);  // settles and may fall asleep
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
    for (int i = 0; i < 50; ++i) {
        platform.setPosition({0, platform.position().y + 0.02f, 0});
        frames(1);
    }
    frames(20);
    EXPECT_NEAR(b.position().y, 1.5f, 0.06f);
}

TEST_F(PhysicsBodyTest, SwitchingKinematicToDynamicKeepsThePoseAndStartsFalling) {
    GameObject& hand = object("hand", {2, 3});
    GameObject& arrow = object("arrow", {0, 0}, &hand);
    arrow.setLocalPosition({0.5f, 0, 0});
    auto& rb = arrow.addComponent<Rigidbody>();
    rb.setKinematic(true);
    arrow.addComponent<engine::BoxCollider>(Vec2{1.0f, 0.1f});
    frames(3);
    // The hand moves and turns in the frame of the release, after the last step.
    hand.setPosition({4, 5, 0});
    hand.setRotation(30);
    const Vec3 releasePos = arrow.position();
    const float releaseRot = arrow.rotation();
    arrow.setParent(nullptr, true);
    rb.setKinematic(false);
    EXPECT_FALSE(rb.isKinematic());
    rb.setGravityScale(1);
    frames(1);
    // One step of free fall from the release pose.
    EXPECT_NEAR(rb.position().x, releasePos.x, 1e-4f);
    EXPECT_NEAR(rb.position().y, releasePos.y - 9.81f * kStep * kStep, 1e-4f);
    EXPECT_NEAR(rb.rotation(), releaseRot, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-4f);
    frames(24);
    EXPECT_NEAR(arrow.position().y, releasePos.y - 0.5f * 9.81f * 0.5f * 0.5f, 0.1f);
    EXPECT_NEAR(arrow.position().y, rb.position().y, 1e-5f);
}

TEST_F(PhysicsBodyTest, ANockedArrowLaunchedWithAForceFliesAtForceTimesStepOverItsMass) {
    // The mass is set while the arrow is kinematic; it must hold once the arrow is freed.
    GameObject& hand = object("posLHand", {0, 2});
    auto& rb = box("Arrow", {0, 2}, {1, 0.1f});  // its shape alone would weigh 0.1
    rb.gameObject().setParent(&hand, true);
    rb.setKinematic(true);
    rb.setMass(0.06f);
    frames(2);
    rb.gameObject().setParent(nullptr, true);
    rb.setKinematic(false);
    rb.addForce({45, 0});
    frames(1);
    EXPECT_NEAR(rb.mass(), 0.06f, 1e-7f);
    EXPECT_NEAR(rb.velocity().x, 45 * kStep / 0.06f, 1e-3f);
}

TEST_F(PhysicsBodyTest, MakingABodyKinematicStopsIt) {
    auto& rb = box("coin", {0, 10}, {0.3f, 0.3f});
    rb.setVelocity({3, 4});
    frames(2);
    rb.setKinematic(true);
    const Vec2 p = rb.position();
    frames(5);
    expectNear(rb.position(), p, 1e-6f);
    expectNear(rb.velocity(), {0, 0}, 1e-6f);
}

TEST_F(PhysicsBodyTest, DynamicBodyWritesItsPoseBackAndTransformMovesTeleportIt) {
    auto& rb = box("crate", {0, 10}, {1, 1});
    GameObject& o = rb.gameObject();
    o.setLocalPosition({0, 10, 3});  // depth is the object's business
    rb.setAngularVelocity(90);
    frames(10);
    EXPECT_NEAR(o.position().y, 10 - 0.5f * 9.81f * 0.2f * 0.2f, 0.02f);
    EXPECT_NEAR(o.rotation(), 90 * 0.2f, 0.5f);
    EXPECT_FLOAT_EQ(o.position().z, 3);
    // Moving the transform puts the body there and keeps its velocity.
    const Vec2 v = rb.velocity();
    o.setPosition({-5, 20, 3});
    frames(1);
    EXPECT_NEAR(rb.position().x, -5, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, v.y - 9.81f * kStep, 1e-3f);
}

TEST_F(PhysicsBodyTest, ReparentingKeepsTheWorldPoseOfABody) {
    auto& rb = box("arrow", {1, 2}, {1, 0.1f});
    rb.setGravityScale(0);
    rb.gameObject().setRotation(25);
    GameObject& part = object("enemy_arm", {3, 1});
    part.setRotation(40);
    part.setLocalScale({2, 2, 1});
    frames(1);
    const Vec2 before = rb.position();
    const float rotBefore = rb.rotation();
    rb.gameObject().setParent(&part, true);
    frames(3);
    expectNear(rb.position(), before, 1e-4f);
    EXPECT_NEAR(rb.rotation(), rotBefore, 1e-3f);
    expectNear(rb.gameObject().position().xy(), before, 1e-4f);
}

TEST_F(PhysicsBodyTest, ABodyFollowsItsObjectsWorldMatrixUnderAMirroredParent) {
    // What is drawn is the world matrix; the body lies along it, mirroring and all.
    GameObject& enemy = object("enemy", {3, 1});
    enemy.setLocalScale({-1, 1, 1});
    enemy.setRotation(10);
    GameObject& part = object("part", {3, 1}, &enemy);
    part.setLocalPosition({0.5f, 0.5f, 0});
    part.setLocalRotation(30);
    auto& rb = part.addComponent<Rigidbody>();
    rb.setKinematic(true);
    part.addComponent<engine::BoxCollider>(Vec2{1, 0.2f});
    frames(1);
    const engine::Affine2& m = part.localToWorld();
    expectNear(rb.position(), {m.tx, m.ty}, 1e-5f);
    const float a = rb.rotation() * engine::kDeg2Rad;
    const Vec2 bodyUp{-std::sin(a), std::cos(a)};
    EXPECT_NEAR(dot(bodyUp, m.transformVector({0, 1}).normalized()), 1.0f, 1e-5f);
}

TEST_F(PhysicsBodyTest, ABodyHiddenAndShownAgainStartsAtRestWhereItsObjectIs) {
    auto& rb = box("pooled", {0, 10}, {0.3f, 0.3f});
    rb.setVelocity({5, 5});
    frames(3);
    GameObject& o = rb.gameObject();
    o.setActive(false);
    EXPECT_FALSE(rb.isSimulated());
    frames(3);
    o.setPosition({7, 7, 0});
    o.setActive(true);
    EXPECT_TRUE(rb.isSimulated());
    expectNear(rb.velocity(), {0, 0}, 1e-6f);
    expectNear(rb.position(), {7, 7}, 1e-5f);
}

TEST_F(PhysicsBodyTest, NestedDynamicBodiesEachKeepTheirOwnPose) {
    // A ragdoll's parts are bodies inside each other's hierarchy: writing the torso back
    // must not drag the arm away from where its own body is, whichever body came first.
    for (bool armFirst : {false, true}) {
        PhysicsScene s;
        GameObject& torso = s.object("than", {0, 5});
        GameObject& arm = s.object("tayphai1", {0, 0}, &torso);
        arm.setLocalPosition({0.6f, 0.3f, 0});
        Rigidbody* arb = armFirst ? &arm.addComponent<Rigidbody>() : nullptr;
        auto& trb = torso.addComponent<Rigidbody>();
        if (!arb) arb = &arm.addComponent<Rigidbody>();
        torso.addComponent<engine::BoxCollider>(Vec2{0.5f, 1.0f});
        arm.addComponent<engine::BoxCollider>(Vec2{0.6f, 0.15f});
        auto& hinge = arm.addComponent<engine::HingeJoint>();
        hinge.setConnectedBody(&trb);
        hinge.setAnchor({-0.3f, 0});
        trb.setAngularVelocity(120);
        arb->setVelocity({0, 4});
        for (int i = 0; i < 60; ++i) {
            s.frames(1);
            ASSERT_NEAR(arm.position().x, arb->position().x, 1e-4f) << armFirst << " frame " << i;
            ASSERT_NEAR(arm.position().y, arb->position().y, 1e-4f) << armFirst << " frame " << i;
            ASSERT_NEAR(torso.position().y, trb.position().y, 1e-4f) << armFirst << " frame " << i;
        }
        EXPECT_LT(torso.position().y, 2.0f);  // it fell
    }
}

struct HolderCase {
    const char* name;
    float rotation;
    Vec3 scale;
};

TEST_F(PhysicsBodyTest, ASpinningBodyInsideATurnedOrMirroredHolderWritesItsTurnBack) {
    const HolderCase cases[] = {
        {"plain", 0, {1, 1, 1}}, {"turned", 35, {1, 1, 1}}, {"mirrored", 20, {-1, 1, 1}}};
    for (const HolderCase& c : cases) {
        PhysicsScene s;
        GameObject& holder = s.object("enemy", {1, 1});
        holder.setRotation(c.rotation);
        holder.setLocalScale(c.scale);
        GameObject& part = s.object("coin", {2, 3}, &holder);
        auto& rb = part.addComponent<Rigidbody>();
        part.addComponent<engine::BoxCollider>(Vec2{0.5f, 0.2f});
        rb.setGravityScale(0);
        rb.setAngularVelocity(200);
        for (int i = 0; i < 30; ++i) {
            s.frames(1);
            const float a = rb.rotation() * engine::kDeg2Rad;
            const Vec2 up = part.localToWorld().transformVector({0, 1}).normalized();
            ASSERT_NEAR(dot(up, {-std::sin(a), std::cos(a)}), 1.0f, 1e-4f) << c.name << " " << i;
        }
        EXPECT_NEAR(rb.angularVelocity(), 200, 1e-3f) << c.name;  // nothing teleported it
    }
}

TEST_F(PhysicsBodyTest, MovingASpunBodyByItsTransformKeepsHingeLimitsInRange) {
    // Two hinged parts spin together for turns on end; then the first is placed again by
    // its transform (as a ragdoll copies a pose). The hinge must not see a whole turn.
    auto& a = box("than", {0, 0}, {0.4f, 1});
    auto& b = box("dau", {0, 0.8f}, {0.3f, 0.3f});
    a.setGravityScale(0);
    b.setGravityScale(0);
    auto& h = b.gameObject().addComponent<engine::HingeJoint>();
    h.setConnectedBody(&a);
    h.setAnchor({0, -0.2f});
    h.setUseLimits(true);
    h.setLimits(-10, 10);
    for (int i = 0; i < 100; ++i) {  // two seconds at 400 degrees a second
        a.setAngularVelocity(400);
        b.setAngularVelocity(400);
        frames(1);
    }
    EXPECT_GT(std::fabs(a.rotation()), 360);
    ASSERT_LT(std::fabs(h.jointAngle()), 12);
    for (int i = 0; i < 20; ++i) {
        a.gameObject().setPosition(a.gameObject().position());
        frames(1);
        ASSERT_LT(std::fabs(h.jointAngle()), 12) << "frame " << i;
    }
}

TEST_F(PhysicsBodyTest, NoPhysicsStepRunsAtTimeScaleZero) {
    auto& rb = box("crate", {0, 10}, {1, 1});
    auto& log = rb.gameObject().addComponent<HitLog>();
    wall("ground", {0, 9.2f}, {10, 0.5f});
    rb.setVelocity({1, 0});
    rt.time().setTimeScale(0);
    const int64_t steps = rt.time().physicsStepCount();
    frames(50);
    EXPECT_EQ(rt.time().physicsStepCount(), steps);
    expectNear(rb.position(), {0, 10}, 1e-6f);
    EXPECT_TRUE(log.hits.empty());
    rt.time().setTimeScale(1);
    frames(10);
    EXPECT_GT(rb.position().x, 0.05f);
    EXPECT_EQ(log.hits.size(), 1u);
}

TEST_F(PhysicsBodyTest, GravityIsSettable) {
    EXPECT_FLOAT_EQ(world().gravity().y, -9.81f);
    auto& rb = ball("b", {0, 0}, 0.2f);
    world().setGravity({2, 0});
    frames(1);
    expectNear(rb.velocity(), {2 * kStep, 0}, 1e-5f);
}

// The same scene built twice gives the same body states, bit for bit.
uint64_t runScene(float nudge) {
    Runtime rt;
    engine::Scene& s = rt.activeScene();
    GameObject& ramp = s.createObject("ramp");
    ramp.setRotation(-12);
    ramp.addComponent<engine::PolygonCollider>(
        std::initializer_list<Vec2>{{-8, 0}, {8, 0}, {8, 0.5f}, {-8, 0.5f}});
    for (int i = 0; i < 30; ++i) {
        GameObject& o = s.createObject(std::string("b").append(std::to_string(i)));
        o.setPosition({-5 + 0.35f * static_cast<float>(i) + (i == 7 ? nudge : 0.0f),
                       3 + 0.6f * static_cast<float>(i % 5), 0});
        o.setRotation(static_cast<float>(i * 13));
        auto& rb = o.addComponent<Rigidbody>();
        if (i % 2) {
            o.addComponent<engine::BoxCollider>(Vec2{0.3f, 0.2f});
        } else {
            o.addComponent<engine::CircleCollider>(0.15f);
        }
        rb.setMass(0.5f + 0.1f * static_cast<float>(i % 3));
    }
    GameObject* prev = nullptr;
    for (int i = 0; i < 4; ++i) {
        GameObject& link = s.createObject(std::string("link").append(std::to_string(i)));
        link.setPosition({6, 8 - 0.5f * static_cast<float>(i), 0});
        auto& rb = link.addComponent<Rigidbody>();
        link.addComponent<engine::BoxCollider>(Vec2{0.1f, 0.5f});
        auto& h = link.addComponent<engine::HingeJoint>();
        h.setAnchor({0, 0.25f});
        if (prev) h.setConnectedBody(prev->getComponent<Rigidbody>());
        if (i == 3) rb.setVelocity({3, 0});
        prev = &link;
    }
    for (int f = 0; f < 200; ++f) rt.frame(0.02f);
    return rt.system<engine::PhysicsWorld>().stateHash();
}

TEST(PhysicsDeterminismTest, TwoIdenticalRunsEndInTheSameState) {
    const uint64_t a = runScene(0);
    const uint64_t b = runScene(0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, runScene(0.001f));  // and the hash does see a small difference
}

}  // namespace
