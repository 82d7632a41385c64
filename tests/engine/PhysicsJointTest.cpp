// Joints: welds with and without a connected body, hinge chains, target joints, and
// joints outliving the bodies they join.

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/FixedJoint.h"
#include "engine/HingeJoint.h"
#include "engine/TargetJoint.h"

namespace {

using engine::FixedJoint;
using engine::HingeJoint;
using engine::Rigidbody;
using engine::TargetJoint;
using namespace physics_test;

using PhysicsJointTest = PhysicsFixture;

// Where `b` sits in `a`'s body frame.
Vec2 localOn(const Rigidbody& a, const Rigidbody& b) {
    return engine::rotate(b.position() - a.position(), -a.rotation());
}

TEST_F(PhysicsJointTest, AWeldWithAConnectedBodyCarriesTheWeldedBody) {
    auto& carrier = box("carrier", {0, 0}, {1, 1});
    carrier.setGravityScale(0);
    auto& stuck = box("Arrow", {0.9f, 0.2f}, {1, 0.06f});
    stuck.setMass(0.001f);
    stuck.gameObject().setRotation(20);
    auto& weld = stuck.gameObject().addComponent<FixedJoint>();
    weld.setConnectedBody(&carrier);
    frames(1);
    ASSERT_TRUE(weld.isActive());
    carrier.setVelocity({3, 4});
    carrier.setAngularVelocity(90);
    frames(50);
    EXPECT_GT(carrier.position().x, 2.5f);
    EXPECT_GT(carrier.rotation(), 30);
    // It keeps its place and angle on the carrier.
    expectNear(localOn(carrier, stuck), {0.9f, 0.2f}, 0.02f);
    EXPECT_NEAR(stuck.rotation() - carrier.rotation(), 20, 0.5f);
}

struct WeldCase {
    const char* name;
    float frequency;
};

TEST_F(PhysicsJointTest, AWeldWithNoBodyHoldsItInTheWorld) {
    const WeldCase cases[] = {
        {"rigid", 0}, {"player arrow spring", 8.1f}, {"enemy arrow spring", 4.1f}};
    for (const WeldCase& c : cases) {
        PhysicsScene s;
        auto& rb = s.box("Arrow", {2, 3}, {1, 0.06f});
        rb.setMass(0.001f);
        auto& weld = rb.gameObject().addComponent<FixedJoint>();
        weld.setFrequency(c.frequency);
        s.frames(100);  // two seconds of gravity
        EXPECT_TRUE(weld.isActive()) << c.name;
        expectNear(rb.position(), {2, 3}, 0.01f, c.name);
        EXPECT_NEAR(rb.rotation(), 0, 2.0f) << c.name;
        // Switching it off lets go.
        weld.setEnabled(false);
        s.frames(25);
        EXPECT_LT(rb.position().y, 2.0f) << c.name;
    }
}

TEST_F(PhysicsJointTest, AWeldsFrequencyLetsItsTurnSpringBack) {
    struct Case {
        float frequency;
        float minSwing;  // degrees reached after a kick
        float maxSwing;
    };
    const Case cases[] = {{0, 0, 1}, {2, 10, 90}};
    for (const Case& c : cases) {
        PhysicsScene s;
        auto& rb = s.box("Arrow", {0, 0}, {1, 0.06f});
        rb.setGravityScale(0);
        auto& weld = rb.gameObject().addComponent<FixedJoint>();
        weld.setFrequency(c.frequency);
        weld.setDampingRatio(0.5f);
        s.frames(1);
        rb.setAngularVelocity(300);
        float swing = 0;
        for (int i = 0; i < 25; ++i) {
            s.frames(1);
            swing = std::max(swing, std::fabs(rb.rotation()));
        }
        EXPECT_GE(swing, c.minSwing) << c.frequency << " Hz";
        EXPECT_LE(swing, c.maxSwing) << c.frequency << " Hz";
        s.frames(150);
        EXPECT_NEAR(rb.rotation(), 0, 1.0f) << c.frequency << " Hz: springs back";
        expectNear(rb.position(), {0, 0}, 0.01f, "the position is held rigidly");
    }
}

TEST_F(PhysicsJointTest, AJointEnabledLaterHoldsWhereTheBodyIsThen) {
    // The arrow's own joint is off until it sticks; switching it on with a body set in
    // the same frame welds at the pose of that moment.
    auto& target = box("enemy_part", {5, 0}, {0.5f, 0.5f});
    target.setGravityScale(0);
    auto& rb = box("Arrow", {0, 0}, {1, 0.06f});
    rb.setGravityScale(0);
    auto& weld = rb.gameObject().addComponent<FixedJoint>();
    weld.setEnabled(false);
    rb.setVelocity({10, 0});
    frames(20);
    EXPECT_FALSE(weld.isActive());
    weld.setEnabled(true);
    weld.setConnectedBody(&target);
    rb.setVelocity({0, 0});
    frames(1);
    ASSERT_TRUE(weld.isActive());
    const Vec2 offset = localOn(target, rb);
    const float turn = rb.rotation() - target.rotation();
    target.setVelocity({0, -2});
    frames(20);
    EXPECT_LT(target.position().y, -0.2f);
    expectNear(localOn(target, rb), offset, 0.02f);
    EXPECT_NEAR(rb.rotation() - target.rotation(), turn, 0.5f);
}

TEST_F(PhysicsJointTest, DestroyingTheConnectedBodyLeavesTheJointIdle) {
    auto& carrier = box("carrier", {0, 0}, {1, 1});
    carrier.setGravityScale(0);
    auto& rb = box("Arrow", {1, 0}, {1, 0.06f});
    auto& weld = rb.gameObject().addComponent<FixedJoint>();
    weld.setConnectedBody(&carrier);
    frames(5);
    ASSERT_TRUE(weld.isActive());
    carrier.gameObject().destroy();
    frames(1);
    EXPECT_FALSE(weld.isActive());
    EXPECT_EQ(weld.connectedBody(), nullptr);
    frames(20);
    EXPECT_LT(rb.position().y, -0.3f);  // falls free
    // A body that is only switched off comes back with its joint.
    auto& other = box("other", {1, -10}, {1, 1});
    other.setGravityScale(0);
    weld.setConnectedBody(&other);
    frames(1);
    EXPECT_TRUE(weld.isActive());
    other.setEnabled(false);
    EXPECT_FALSE(weld.isActive());
    other.setEnabled(true);
    frames(1);
    EXPECT_TRUE(weld.isActive());
}

// Links of 0.5 hanging from a pin at (0, 10), each hinged at its top end.
std::vector<Rigidbody*> hangChain(PhysicsScene& s, int links, Vec2 pin) {
    std::vector<Rigidbody*> out;
    Rigidbody* prev = nullptr;
    for (int i = 0; i < links; ++i) {
        auto& rb = s.box(std::string("link").append(std::to_string(i)),
                         {pin.x, pin.y - 0.25f - 0.5f * static_cast<float>(i)}, {0.1f, 0.5f});
        auto& h = rb.gameObject().addComponent<HingeJoint>();
        h.setAnchor({0, 0.25f});
        if (prev) h.setConnectedBody(prev);
        prev = &rb;
        out.push_back(&rb);
    }
    return out;
}

TEST_F(PhysicsJointTest, AHingeChainHangsAndSwings) {
    auto chain = hangChain(*this, 5, {0, 10});
    chain.back()->setVelocity({6, 0});
    float minX = 0, maxX = 0;
    for (int f = 0; f < 200; ++f) {
        frames(1);
        const float x = chain.back()->position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        // Every link's top stays on the previous link's bottom (and the first on the pin).
        Vec2 expectTop{0, 10};
        for (Rigidbody* rb : chain) {
            const Vec2 top = rb->gameObject().transformPoint(Vec3{0, 0.25f, 0}).xy();
            ASSERT_LT(distance(top, expectTop), 0.03f) << "frame " << f;
            expectTop = rb->gameObject().transformPoint(Vec3{0, -0.25f, 0}).xy();
        }
    }
    EXPECT_GT(maxX, 1.0f);   // swung out to the right
    EXPECT_LT(minX, -0.5f);  // and back past the middle
    // With some drag it comes to hang straight below the pin.
    for (Rigidbody* rb : chain) rb->setLinearDamping(1);
    frames(1000);
    EXPECT_NEAR(chain.back()->position().x, 0, 0.05f);
    EXPECT_NEAR(chain.back()->position().y, 10 - 2.25f, 0.05f);
}

TEST_F(PhysicsJointTest, HingeLimitsHoldARagdollJoint) {
    auto& torso = box("than", {0, 5}, {0.4f, 1});
    torso.setFreezeRotation(true);
    torso.setGravityScale(0);
    auto& arm = box("tayphai1", {0.45f, 5.4f}, {0.5f, 0.12f});
    auto& h = arm.gameObject().addComponent<HingeJoint>();
    h.setConnectedBody(&torso);
    h.setAnchor({-0.25f, 0});
    h.setUseLimits(true);
    h.setLimits(30, -45);  // given the wrong way round: swapped
    EXPECT_FLOAT_EQ(h.lowerAngle(), -45);
    frames(100);  // the arm drops under gravity until the lower limit holds it
    EXPECT_NEAR(h.jointAngle(), -45, 2.0f);
    arm.setAngularVelocity(2000);
    frames(20);
    EXPECT_LT(h.jointAngle(), 31.5f);
}

TEST_F(PhysicsJointTest, RagdollPartsInOneNegativeGroupDoNotTouch) {
    // Two overlapping limbs: in one group they pass through each other, else they push.
    for (int group : {0, -3}) {
        PhysicsScene s;
        s.world().setGravity({0, 0});
        auto& a = s.box("a", {0, 0}, {1, 1});
        auto& b = s.box("b", {0.5f, 0}, {1, 1});
        a.setCollisionGroup(group);
        b.setCollisionGroup(group);
        s.frames(20);
        if (group < 0) {
            EXPECT_NEAR(b.position().x - a.position().x, 0.5f, 1e-4f);
        } else {
            EXPECT_GT(b.position().x - a.position().x, 0.9f);
        }
    }
}

TEST_F(PhysicsJointTest, ATargetJointPullsItsBodyToThePointAndFollowsIt) {
    auto& saw = box("LUOICUA", {0, 0}, {1, 1});
    auto& tj = saw.gameObject().addComponent<TargetJoint>();
    frames(20);
    ASSERT_TRUE(tj.isActive());
    expectNear(saw.position(), {0, 0}, 0.05f, "without a target it holds its place");
    tj.setTarget({3, 4});
    frames(100);
    expectNear(saw.position(), {3, 4}, 0.05f, "pulled to the target against gravity");
    // A target riding up and down at 7.5 units per second is followed closely.
    float t = 0, dt = 5;
    float worst = 0;
    for (int f = 0; f < 300; ++f) {
        t += dt * kStep * 1.5f;
        if (t > 8) {
            t = 8;
            dt = -dt;
        } else if (t < -8) {
            t = -8;
            dt = -dt;
        }
        tj.setTarget({3, 4 + t});
        frames(1);
        if (f > 50) worst = std::max(worst, std::fabs(saw.position().y - (4 + t)));
    }
    EXPECT_LT(worst, 1.0f);
}

TEST_F(PhysicsJointTest, ATargetJointNeverPullsHarderThanItsMaxForce) {
    auto& heavy = box("bar", {0, 0}, {1, 1});
    heavy.setMass(10);
    heavy.setGravityScale(0);
    auto& tj = heavy.gameObject().addComponent<TargetJoint>();
    tj.setMaxForce(20);
    tj.setTarget({100, 0});
    frames(1);
    frames(1);
    // At most 20 N on 10 kg: 2 m/s^2.
    EXPECT_LE(heavy.velocity().x, 2 * 2 * kStep + 1e-4f);
    EXPECT_GT(heavy.velocity().x, 0);
}

}  // namespace
