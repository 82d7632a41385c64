// The saw tracks: the travel turning back exactly at its bounds (however long the frame),
// the single blade riding its track and spinning, and the two blades mirrored.

#include <gtest/gtest.h>

#include <cmath>

#include "content/Game.h"
#include "content/Obstacles.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/TargetJoint.h"
#include "world/Saw.h"
#include "world/Saw2.h"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr float kStep = 0.02f;

engine::RuntimeConfig smallScreen() {
    engine::RuntimeConfig c = game::runtimeConfig();
    c.screenWidth = 72;
    c.screenHeight = 128;
    return c;
}

TEST(SawTravel, MovesByTheStepAndTurnsBackOnTheBoundItPassed) {
    struct Case {
        const char* name;
        float time, dt, height, step;
        float wantTime, wantDt;
    };
    const Case cases[] = {
        {"up within the track", 0, 5, 8, 0.02f, 0.15f, 5},
        {"down within the track", 1, -5, 8, 0.02f, 0.85f, -5},
        {"just past the top", 7.9f, 5, 8, 0.02f, 8, -5},
        {"just past the bottom", -7.9f, -5, 8, 0.02f, -8, 5},
        // A long frame carries the offset past the whole travel: clamped to the bound it
        // passed, not to the far one.
        {"a long frame upwards", 0, 5, 8, 10, 8, -5},
        {"a long frame downwards", 0, -5, 8, 10, -8, 5},
        {"a long frame from the bottom", -8, 5, 6, 100, 6, -5},
        {"back from the top", 8, -5, 8, 0.02f, 7.85f, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float time = c.time, dt = c.dt;
        Saw::travel(time, dt, c.height, c.step);
        EXPECT_NEAR(time, c.wantTime, 1e-5f);
        EXPECT_EQ(dt, c.wantDt);
    }
}

TEST(SawTravel, ATrackRunsBetweenItsBoundsForEver) {
    float time = 0, dt = 5, lo = 0, hi = 0;
    int turns = 0;
    for (int i = 0; i < 2000; ++i) {
        const float before = dt;
        Saw::travel(time, dt, 8, kStep);
        turns += before != dt;
        lo = std::min(lo, time);
        hi = std::max(hi, time);
    }
    EXPECT_EQ(lo, -8);
    EXPECT_EQ(hi, 8);
    // 40 s at 7.5 units per second over 16-unit legs (the first leg is half): 19 turns.
    EXPECT_EQ(turns, 19);
}

TEST(SawOnItsTrack, TheBladeRidesFromItsPlaceAndSpins) {
    engine::Runtime rt(smallScreen());
    GameObject& root = rt.activeScene().instantiate(content::sawTemplate(), {3, 2, 0}, 0);
    GameObject& carriage = *root.find("carriage");
    Saw& saw = *carriage.getComponent<Saw>();
    rt.frame(kStep);
    EXPECT_EQ(saw.pos0.x, 3);
    EXPECT_EQ(saw.pos0.y, 2);
    ASSERT_NE(saw.targetJoint2D, nullptr);
    ASSERT_NE(saw.rigSaw, nullptr);
    EXPECT_EQ(&saw.rigSaw->gameObject(), carriage.child(0));
    EXPECT_NEAR(saw.targetJoint2D->target().y, 2 + 0.15f, 1e-5f);
    // Two seconds: up to the top (8 after 16/15 s) and back down part of the way.
    float top = -100;
    for (int i = 0; i < 100; ++i) {
        rt.frame(kStep);
        top = std::max(top, saw.rigSaw->position().y);
        EXPECT_NEAR(saw.rigSaw->angularVelocity(), Saw::kSpin, 1e-2f);
        EXPECT_NEAR(saw.rigSaw->position().x, 3, 0.05f);
    }
    EXPECT_LT(saw.dt, 0);
    EXPECT_NEAR(top, 2 + saw.height, 0.5f);
    EXPECT_NEAR(saw.targetJoint2D->target().y, 2 + saw.time, 1e-5f);
    // The spring of the joint trails its target a little.
    EXPECT_NEAR(saw.rigSaw->position().y, 2 + saw.time, 0.8f);
}

TEST(SawOnItsTrack, TwinBladesStayMirroredAboutTheirStartHeights) {
    engine::Runtime rt(smallScreen());
    GameObject& root = rt.activeScene().instantiate(content::twinSawTemplate(), {-1, 4, 0}, 0);
    Saw2& saw = *root.getComponent<Saw2>();
    ASSERT_NE(saw.targetJoint2D[0], nullptr);
    ASSERT_NE(saw.targetJoint2D[1], nullptr);
    rt.frame(kStep);
    const Vec2 p1 = saw.pos1, p2 = saw.pos2;
    EXPECT_EQ(p1.y, 4);
    EXPECT_EQ(p2.y, 4);
    EXPECT_NE(p1.x, p2.x);
    engine::Rigidbody& b1 = *saw.targetJoint2D[0]->gameObject().getComponent<engine::Rigidbody>();
    engine::Rigidbody& b2 = *saw.targetJoint2D[1]->gameObject().getComponent<engine::Rigidbody>();
    bool turned = false;
    for (int i = 0; i < 120; ++i) {
        rt.frame(kStep);
        turned = turned || saw.dt < 0;
        const Vec2 t1 = saw.targetJoint2D[0]->target(), t2 = saw.targetJoint2D[1]->target();
        EXPECT_NEAR(t1.y - p1.y, -(t2.y - p2.y), 1e-5f);
        EXPECT_NEAR(t1.y - p1.y, saw.time, 1e-5f);
        EXPECT_LE(std::fabs(saw.time), saw.height);
        // The bodies follow, mirrored.
        EXPECT_NEAR(b1.position().y - p1.y, -(b2.position().y - p2.y), 0.05f);
    }
    EXPECT_TRUE(turned);
}

}  // namespace
