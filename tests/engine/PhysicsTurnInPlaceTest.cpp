// Bodies turned from outside where they stand, as arrows are turned along their path every
// frame: turned in place, their shapes move in the broad phase with the step rather than
// before it. What they hit, when and where, is what they hit when they are put on their
// pose at once; a body asleep, moved or turned far is still put there at once.

#include <cmath>
#include <optional>
#include <string>

#include "PhysicsTestSupport.h"

namespace {

using engine::Rigidbody;
using namespace physics_test;

struct Flight {
    const char* name;
    Vec2 from;
    Vec2 velocity;
};

// Lobbed over the wall onto the post, straight into the wall, a steep drop onto the
// floor, and one that grazes the hanging box on its way down.
const Flight kFlights[] = {
    {"lob onto the post", {-6, 0}, {9, 7}},   {"flat into the wall", {-6, 1}, {25, 0}},
    {"steep onto the floor", {0, 6}, {1, 2}}, {"by the hanging box", {-5, 3}, {6, 2.5f}},
    {"fast and low", {-6, -0.6f}, {40, 1}},
};

struct FirstHit {
    int frame = -1;
    std::string what;
    Vec2 point;
};

// Flies one arrow through a small yard, turning it along its path before every step as
// the game's arrows do, and returns its first hit.
std::optional<FirstHit> fly(const Flight& flight, bool inPlace) {
    PhysicsScene s(TestLayers::config());
    s.world().turnInPlace = inPlace;
    s.wall("floor", {0, -2}, {30, 0.5f}, TestLayers::Floor);
    s.wall("wall", {0, 0}, {0.3f, 3});
    s.wall("post", {5, -1}, {0.2f, 1.5f});
    s.wall("hanging box", {1.5f, 3.5f}, {0.6f, 0.6f});
    Rigidbody& rb = s.arrow(flight.from, flight.velocity, TestLayers::Bullet);
    GameObject& arrow = rb.gameObject();
    auto& log = arrow.addComponent<HitLog>();
    std::optional<FirstHit> first;
    int frame = 0;
    log.onHit = [&](const engine::Collision& c) {
        if (first || c.contacts.empty()) return;
        first = FirstHit{frame, c.gameObject ? c.gameObject->name() : "", c.contacts[0].point};
    };
    for (frame = 1; frame <= 200 && !first; ++frame) {
        arrow.setRotation(engine::angleOf(rb.velocity()));
        s.frames(1);
    }
    return first;
}

TEST(PhysicsTurnInPlace, AnArrowTurnedAlongItsPathHitsWhatItHitsWhenPutOnItsPoseAtOnce) {
    for (const Flight& f : kFlights) {
        SCOPED_TRACE(f.name);
        const auto turned = fly(f, true);
        const auto put = fly(f, false);
        ASSERT_TRUE(put.has_value());
        ASSERT_TRUE(turned.has_value());
        EXPECT_EQ(turned->what, put->what);
        EXPECT_EQ(turned->frame, put->frame);
        expectNear(turned->point, put->point, 1e-4f, "the point struck");
    }
}

TEST(PhysicsTurnInPlace, TheTurnHoldsThroughTheStepAndTheBodyKeepsItsFlight) {
    PhysicsScene s;
    s.world().setGravity({0, 0});
    Rigidbody& rb = s.arrow({0, 0}, {10, 0}, TestLayers::Bullet);
    GameObject& arrow = rb.gameObject();
    for (int frame = 1; frame <= 20; ++frame) {
        const float degrees = 3.0f * static_cast<float>(frame);
        arrow.setRotation(degrees);
        s.frames(1);
        ASSERT_NEAR(rb.rotation(), degrees, 1e-3f) << "frame " << frame;
        ASSERT_NEAR(arrow.rotation(), degrees, 1e-3f) << "frame " << frame;
    }
    // Turning it gave it no spin and took nothing from its flight.
    EXPECT_NEAR(rb.angularVelocity(), 0, 1e-4f);
    expectNear(rb.velocity(), {10, 0}, 1e-4f, "its velocity");
    EXPECT_NEAR(rb.position().x, 10 * 20 * PhysicsScene::kStep, 1e-3f);
}

// An arrow turned, 25 degrees a frame, onto a box beside it, far enough off at first that
// the broad phase pairs nothing: the turn alone brings its head into the box. Turned in
// place, the box is found by the step that follows the turn, at most a step after it is
// found for an arrow put on its pose at once.
int frameTurnedIntoBox(bool inPlace) {
    PhysicsScene s(TestLayers::config());
    s.world().setGravity({0, 0});
    s.world().turnInPlace = inPlace;
    s.wall("box", {0.3f, 0.45f}, {0.3f, 0.3f});
    Rigidbody& rb = s.arrow({0, 0}, {0, 0}, TestLayers::Bullet);
    GameObject& arrow = rb.gameObject();
    auto& log = arrow.addComponent<HitLog>();
    s.frames(2);
    if (!log.hits.empty()) return -1;
    for (int frame = 1; frame <= 6; ++frame) {
        if (frame <= 2) arrow.setRotation(25.0f * static_cast<float>(frame));
        s.frames(1);
        if (!log.hits.empty()) return log.hits.front().hitObject == "box" ? frame : -1;
    }
    return -1;
}

TEST(PhysicsTurnInPlace, ATurnIntoABodyAlongsideIsFoundWithinAStep) {
    const int put = frameTurnedIntoBox(false);
    const int turned = frameTurnedIntoBox(true);
    ASSERT_EQ(put, 2) << "the second turn reaches the box";
    EXPECT_GE(turned, put);
    EXPECT_LE(turned, put + 1);
}

// The angle a body takes from its object is that of the object's y axis: its rotation for
// an object of its own, half a turn more when its y is flipped, and under a mirrored parent
// the parent's rotation less its own.
struct Facing {
    const char* name;
    Vec2 scale;
    float parentDegrees;  // NaN: no parent
    Vec2 parentScale;
    float expectedDegrees;  // for a rotation of 30 degrees
};

const Facing kFacings[] = {
    {"its own", {1, 1}, NAN, {1, 1}, 30},
    {"mirrored in x", {-1, 1}, NAN, {1, 1}, 30},
    {"flipped in y", {1, -1}, NAN, {1, 1}, 210},
    {"turned over both ways", {-1, -1}, NAN, {1, 1}, 210},
    {"stretched", {2, 0.5f}, NAN, {1, 1}, 30},
    {"under a parent", {1, 1}, 20, {1, 1}, 50},
    {"under a mirrored parent", {1, 1}, 20, {-1, 1}, -10},
};

TEST(PhysicsTurnInPlace, ABodyTurnedFromOutsideTakesItsObjectsYAxis) {
    for (const Facing& f : kFacings) {
        SCOPED_TRACE(f.name);
        PhysicsScene s;
        s.world().setGravity({0, 0});
        GameObject* parent = nullptr;
        if (!std::isnan(f.parentDegrees)) {
            parent = &s.object("holder", {0, 0});
            parent->setRotation(f.parentDegrees);
            parent->setLocalScale({f.parentScale.x, f.parentScale.y, 1});
        }
        GameObject& o = s.object("arrow", {1, 2}, parent);
        o.setLocalScale({f.scale.x, f.scale.y, 1});
        auto& rb = o.addComponent<Rigidbody>();
        o.addComponent<engine::BoxCollider>(Vec2{1.0f, 0.1f});
        s.frames(1);
        o.setLocalRotation(30);
        s.frames(1);
        EXPECT_NEAR(std::remainder(rb.rotation() - f.expectedDegrees, 360.0f), 0, 1e-3f);
    }
}

TEST(PhysicsTurnInPlace, ASleepingOrMovedBodyIsPutOnItsPoseAtOnce) {
    PhysicsScene s(TestLayers::config());
    s.wall("floor", {0, -1}, {20, 0.5f}, TestLayers::Floor);
    Rigidbody& rb = s.box("crate", {0, 0}, {1, 1});
    s.frames(200);
    ASSERT_FALSE(rb.isAwake());
    // Asleep: turned from outside, it wakes where it was put.
    rb.gameObject().setRotation(30);
    s.frames(1);
    EXPECT_TRUE(rb.isAwake());
    // Moved as well as turned: put there at once, the step starts from there.
    rb.gameObject().setPosition({4, 3, 0});
    rb.gameObject().setRotation(10);
    s.frames(1);
    EXPECT_NEAR(rb.position().x, 4, 1e-3f);
    EXPECT_LT(rb.position().y, 3.0f);
    EXPECT_GT(rb.position().y, 2.9f);
}

}  // namespace
