// Kinematic parts that follow an animation: carried to their pose by velocity over the step
// (a real jump still puts them there at once). An arrow strikes a moving part where it
// strikes it when the part is put on its pose at once; the part ends every step on its pose
// and reports no velocity of its own; let go, it starts from rest.

#include <cmath>
#include <optional>

#include "PhysicsTestSupport.h"

namespace {

using engine::Rigidbody;
using namespace physics_test;

// Where the part is at time t (seconds): its place and its turn in degrees.
struct Pose {
    Vec2 at;
    float degrees = 0;
};

struct MotionCase {
    const char* name;
    Pose (*pose)(float t);
};

const MotionCase kMotions[] = {
    {"still",
     [](float) {
         return Pose{{5, 0}, 0};
     }},
    {"rising",
     [](float t) {
         return Pose{{5, -1.0f + 1.5f * t}, 0};
     }},
    {"coming closer",
     [](float t) {
         return Pose{{6 - 2 * t, 0.2f}, 0};
     }},
    {"turning",
     [](float t) {
         return Pose{{5, 0.1f}, -40 + 90 * t};
     }},
    {"bobbing and swaying",
     [](float t) {
         return Pose{{5.2f, 0.4f * std::sin(6 * t)}, 15 * std::sin(4 * t)};
     }},
};

// The first hit on the part: the frame, the point in the part's own frame, and the
// velocity it reported.
struct Strike {
    int frame = -1;
    Vec2 local;
    Vec2 relativeVelocity;
};

std::optional<Strike> strike(const MotionCase& m, bool follow) {
    PhysicsScene s(TestLayers::config());
    s.world().setGravity({0, 0});
    s.world().followByVelocity = follow;
    GameObject& part = s.object("arm", m.pose(0).at);
    part.setRotation(m.pose(0).degrees);
    part.addComponent<Rigidbody>().setKinematic(true);
    part.addComponent<engine::BoxCollider>(Vec2{0.3f, 1.4f});
    auto& log = part.addComponent<HitLog>();
    std::optional<Strike> first;
    int frame = 0;
    log.onHit = [&](const engine::Collision& c) {
        if (first || c.contacts.empty()) return;
        const engine::Affine2 toPart = part.localToWorld().inverse();
        first = Strike{frame, toPart.transformPoint(c.contacts[0].point), c.relativeVelocity};
    };
    s.arrow({0, 0}, {20, 0}, TestLayers::Bullet);
    for (frame = 1; frame <= 40 && !first; ++frame) {
        // As an animation does: the pose is set between steps.
        const Pose p = m.pose(static_cast<float>(frame) * PhysicsScene::kStep);
        part.setPosition({p.at.x, p.at.y, 0});
        part.setRotation(p.degrees);
        s.frames(1);
    }
    return first;
}

TEST(PhysicsFollow, AnArrowStrikesAMovingPartWhereItStrikesAPartPutOnItsPoseAtOnce) {
    for (const MotionCase& m : kMotions) {
        SCOPED_TRACE(m.name);
        const auto carried = strike(m, true);
        const auto put = strike(m, false);
        ASSERT_TRUE(carried.has_value());
        ASSERT_TRUE(put.has_value());
        EXPECT_NEAR(carried->frame, put->frame, 1);
        // Within what the part moves in a step.
        expectNear(carried->local, put->local, 0.06f, "the point struck, on the part");
        // The part's own velocity is none: the report carries the arrow's flight alone
        // (seen from the part).
        expectNear(carried->relativeVelocity, put->relativeVelocity, 1e-3f);
        expectNear(carried->relativeVelocity, {-20, 0}, 1e-3f);
    }
}

TEST(PhysicsFollow, APartEndsEveryStepOnItsPoseAndAJumpLandsAtOnce) {
    for (const MotionCase& m : kMotions) {
        SCOPED_TRACE(m.name);
        PhysicsScene s;
        GameObject& holder = s.object("holder", {0, 0});
        GameObject& part = s.object("arm", {0, 0}, &holder);
        auto& rb = part.addComponent<Rigidbody>();
        rb.setKinematic(true);
        part.addComponent<engine::BoxCollider>(Vec2{0.3f, 1.4f});
        for (int frame = 1; frame <= 60; ++frame) {
            Pose p = m.pose(static_cast<float>(frame) * PhysicsScene::kStep);
            // Half way, the holder jumps far off (a respawn): the part goes with it at once.
            if (frame >= 30) p.at = p.at + Vec2{-20, 8};
            holder.setPosition({p.at.x, p.at.y, 0});
            holder.setRotation(p.degrees);
            s.frames(1);
            ASSERT_NEAR(rb.position().x, part.position().x, 1e-4f) << "frame " << frame;
            ASSERT_NEAR(rb.position().y, part.position().y, 1e-4f) << "frame " << frame;
            ASSERT_NEAR(std::remainder(rb.rotation() - part.rotation(), 360.0f), 0, 1e-2f)
                << "frame " << frame;
            // Nothing of the carrying shows as a velocity of its own.
            ASSERT_EQ(rb.velocity(), Vec2{});
            ASSERT_EQ(rb.angularVelocity(), 0.0f);
        }
    }
}

TEST(PhysicsFollow, APartLetGoWhileCarriedStartsFromRest) {
    PhysicsScene s;
    GameObject& part = s.object("arrow", {0, 0});
    auto& rb = part.addComponent<Rigidbody>();
    rb.setKinematic(true);
    part.addComponent<engine::BoxCollider>(Vec2{1.0f, 0.1f});
    // Drawn back and turned, frame by frame.
    for (int frame = 1; frame <= 10; ++frame) {
        part.setPosition({-0.05f * static_cast<float>(frame), 0, 0});
        part.setRotation(2.0f * static_cast<float>(frame));
        s.frames(1);
    }
    const Vec3 at = part.position();
    rb.setKinematic(false);
    s.frames(1);
    // One step of free fall, no drift from the drawing back, no spin.
    EXPECT_NEAR(rb.velocity().x, 0, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * PhysicsScene::kStep, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity(), 0, 1e-4f);
    EXPECT_NEAR(rb.position().x, at.x, 1e-5f);
}

}  // namespace
