/*
 * Checks the tree of game objects: how local position, rotation and scale combine through the
 * parents into a world pose, how reparenting treats that pose, and how children and components are
 * found and ordered. The fixture gives each test a new runtime, and objects are created in its
 * active scene and used through references. Loops that do not make their own runtime leave the
 * objects of earlier rows in the scene under the same names, so they work on the returned
 * references and do not search by name. Only the component removal test runs a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// One absolute tolerance for lengths and degrees alike. It suits the small coordinates used here;
// float rounding at much larger ones would exceed it.
constexpr float kEps = 1e-4f;

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

struct GameObjectTest : ::testing::Test {
    engine::Runtime rt;
    // Bound from rt, so rt has to be declared above it: members are initialized in the order of
    // declaration.
    engine::Scene& scene = rt.activeScene();
};

TEST_F(GameObjectTest, WorldPoseComposesPositionRotationAndScaleUpTheChain) {
    GameObject& p = scene.createObject("p");
    p.setLocalPosition({10, 5, 1});
    p.setLocalRotation(90);
    p.setLocalScale({2, 2, 1});
    GameObject& c = scene.createObject("c", &p);
    c.setLocalPosition({1, 0, 2});
    c.setLocalRotation(30);
    // (1,0) scaled by 2 and turned 90 degrees is (0,2); z adds.
    expectNear(c.position(), {10, 7, 3});
    // Rotations add up along the chain, 90 + 30, while scales multiply, 2 * 1 on x and y.
    EXPECT_NEAR(c.rotation(), 120, kEps);
    expectNear(c.lossyScale(), {2, 2, 1});
    expectNear(c.inverseTransformPoint(c.position()), {0, 0, 0});

    // Moving the parent moves the child, and the cached pose follows.
    const uint64_t v = c.transformVersion();
    // The child's pose has already been read and may be cached. Its offset under the parent is
    // still (0, 2), so the new position is (0, 2) with z 1 + 2; a stale cache would return (10, 7,
    // 3).
    p.setLocalPosition({0, 0, 1});
    expectNear(c.position(), {0, 2, 3});
    // Asks only for a larger number, not for a step of exactly one. The version is read after
    // position(), so it does not matter whether it rises at the move or when the pose is next
    // worked out.
    EXPECT_GT(c.transformVersion(), v);
}

TEST_F(GameObjectTest, SettingWorldPoseUnderATurnedParent) {
    GameObject& p = scene.createObject("p");
    p.setLocalPosition({3, 3, 0});
    p.setLocalRotation(-45);
    GameObject& c = scene.createObject("c", &p);
    // World setters have to solve for the local values. The local rotation ends as 10 - (-45) =
    // 55, and setting the rotation afterwards must not shift the position.
    c.setPosition({0, 0, 0});
    c.setRotation(10);
    expectNear(c.position(), {0, 0, 0});
    EXPECT_NEAR(c.rotation(), 10, kEps);
    EXPECT_NEAR(c.localRotation(), 55, kEps);
}

TEST_F(GameObjectTest, MirroredParentMirrorsChildPoints) {
    GameObject& p = scene.createObject("p");
    p.setLocalScale({-1, 1, 1});
    GameObject& c = scene.createObject("c", &p);
    // The parent's scale of -1 flips x, so (2, 1) lands on (-2, 1). The point (1, 0) of the child
    // is (3, 1) for the parent and is drawn at (-3, 1).
    c.setLocalPosition({2, 1, 0});
    expectNear(c.position(), {-2, 1, 0});
    EXPECT_NEAR(c.lossyScale().x, -1, kEps);
    expectNear(c.transformPoint({1, 0, 0}), {-3, 1, 0});
}

// right() is the way the object's +x axis is drawn: from its origin toward its local
// (1, 0), mirroring and all, as a unit vector.
TEST_F(GameObjectTest, RightIsTheDrawnXAxisOfMirroredAndTurnedObjects) {
    struct Case {
        const char* name;
        float parentRot;
        Vec3 parentScale;
        float rot;
        Vec3 scale;
        engine::Vec2 right;
    };
    const float c30 = std::cos(30 * engine::kDeg2Rad), s30 = std::sin(30 * engine::kDeg2Rad);
    // Scale acts before rotation, and the object's own pose before its parent's. For
    // mirrored_twice, (1, 0) becomes (-1, 0), turns to (-c30, -s30), and the parent flips x to
    // give (c30, -s30). In the last row (1, 0) becomes (-2, 0), turns to (0, -2), and has unit
    // length as (0, -1).
    const Case cases[] = {
        {"plain", 0, {1, 1, 1}, 0, {1, 1, 1}, {1, 0}},
        {"turned", 0, {1, 1, 1}, 30, {1, 1, 1}, {c30, s30}},
        {"stretched", 0, {1, 1, 1}, 90, {3, 0.5f, 1}, {0, 1}},
        {"mirrored", 0, {1, 1, 1}, 0, {-1, 1, 1}, {-1, 0}},
        {"mirrored_and_turned", 0, {1, 1, 1}, 30, {-1, 1, 1}, {-c30, -s30}},
        {"turned_under_a_mirrored_parent", 0, {-1, 1, 1}, 30, {1, 1, 1}, {-c30, s30}},
        {"mirrored_twice", 0, {-1, 1, 1}, 30, {-1, 1, 1}, {c30, -s30}},
        {"under_a_turned_mirrored_parent", 90, {-2, 2, 1}, 0, {1, 1, 1}, {0, -1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject& p = scene.createObject("p");
        // An offset for both parent and child, so that a direction wrongly mixed with a position
        // would show.
        p.setLocalPosition({4, -2, 0});
        p.setLocalRotation(k.parentRot);
        p.setLocalScale(k.parentScale);
        GameObject& o = scene.createObject("o", &p);
        o.setLocalPosition({1, 1, 0});
        o.setLocalRotation(k.rot);
        o.setLocalScale(k.scale);
        const engine::Vec2 r = o.right();
        EXPECT_NEAR(r.x, k.right.x, kEps);
        EXPECT_NEAR(r.y, k.right.y, kEps);
        const Vec3 drawn = o.transformPoint({1, 0, 0}) - o.position();
        // The dot product of a unit vector with drawn equals drawn's length only if both point the
        // same way. In the stretched row drawn is (0, 3) and the result 3; a reversed right()
        // would give -3.
        EXPECT_NEAR(engine::dot(r, drawn.xy()), drawn.xy().length(), kEps);
    }
}

TEST_F(GameObjectTest, ReparentingKeepsTheWorldPoseByDefault) {
    struct Case {
        Vec3 parentPos;
        float parentRot;
        Vec3 parentScale;
    };
    // The x and y scales of each parent have the same size, apart from sign. An uneven scale would
    // skew a turned child, and no local rotation and scale could undo that, so the pose could not
    // be kept.
    const Case cases[] = {
        {{0, 0, 0}, 0, {1, 1, 1}},         {{5, -2, 3}, 90, {1, 1, 1}},
        {{1, 1, 0}, -30, {2, 2, 1}},       {{-4, 0, 0}, 0, {-1, 1, 1}},  // a mirrored archer
        {{2, 3, 0}, 45, {-1.5f, 1.5f, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.parentRot);
        GameObject& a = scene.createObject("a");
        a.setLocalPosition({1.5f, 2.5f, 0.5f});
        a.setLocalRotation(20);
        // Two points off the origin, taken before the parent changes, fix rotation, scale and
        // mirroring together. Under a mirrored parent they are a better check than the angle,
        // since the same picture can be described by different angles and scale signs.
        const Vec3 tip = a.transformPoint({1, 0, 0});
        const Vec3 side = a.transformPoint({0, 1, 0});
        GameObject& p = scene.createObject("p");
        p.setLocalPosition(k.parentPos);
        p.setLocalRotation(k.parentRot);
        p.setLocalScale(k.parentScale);
        a.setParent(&p);
        EXPECT_EQ(a.parent(), &p);
        // What is drawn (and what a body follows) stays put.
        expectNear(a.position(), {1.5f, 2.5f, 0.5f});
        expectNear(a.transformPoint({1, 0, 0}), tip);
        expectNear(a.transformPoint({0, 1, 0}), side);
        // Detaching keeps the world pose too. The local scale must return to 1 and the angle to
        // 20, so whatever was put in to cancel the parent's mirror or size has to be taken out
        // again.
        a.setParent(nullptr);
        expectNear(a.position(), {1.5f, 2.5f, 0.5f});
        EXPECT_NEAR(a.rotation(), 20, kEps);
        EXPECT_NEAR(a.localScale().x, 1, kEps);
        EXPECT_NEAR(a.localScale().y, 1, kEps);
    }
    // Without keeping, the local pose stays and the world pose moves with the parent.
    GameObject& p = scene.createObject("q");
    p.setLocalPosition({10, 0, 0});
    GameObject& b = scene.createObject("b");
    b.setLocalPosition({1, 0, 0});
    // With false the local (1, 0, 0) is kept and read relative to the new parent, so the object
    // jumps from x = 1 to x = 11.
    b.setParent(&p, false);
    expectNear(b.position(), {11, 0, 0});
}

TEST_F(GameObjectTest, ChildrenByIndexAndByPathAndNoCycles) {
    GameObject& root = scene.createObject("Root");
    GameObject& top = scene.createObject("Top", &root);
    GameObject& first = scene.createObject("first", &top);
    GameObject& pad = scene.createObject("pad", &root);
    EXPECT_EQ(root.child(0), &top);
    EXPECT_EQ(root.child(1), &pad);
    EXPECT_EQ(root.child(2), nullptr);
    // A path given to an object starts below that object, while a path given to the scene starts
    // with the root's own name, as path() writes it. A child index past the end or an unknown name
    // gives null.
    EXPECT_EQ(root.find("Top/first"), &first);
    EXPECT_EQ(root.find("Top/missing"), nullptr);
    EXPECT_EQ(scene.find("Root/Top/first"), &first);
    EXPECT_EQ(first.path(), "Root/Top/first");
    EXPECT_EQ(pad.siblingIndex(), 1u);
    EXPECT_EQ(&first.root(), &root);

    // first is a grandchild of root. The refused call has to leave both ends of the tree as they
    // were, which the two checks below confirm.
    root.setParent(&first);  // would make a cycle: refused
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(first.parent(), &top);
}

TEST_F(GameObjectTest, ComponentLookupsHonourHiddenObjectsAndDestroyedOnes) {
    struct Marker : engine::Component {};
    GameObject& root = scene.createObject("root");
    GameObject& hidden = scene.createObject("hidden", &root);
    auto& m = hidden.addComponent<Marker>();
    hidden.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>(true), &m);
    // The search upward begins at the object itself: the marker sits on hidden, not on root, and
    // is found although hidden is inactive.
    EXPECT_EQ(hidden.getComponentInParent<Marker>(), &m);
    hidden.removeComponent(m);
    // The removal is required to have taken effect only once a frame has run. Passing true below
    // rules out that the marker is missing merely because its object is hidden.
    rt.frame(0.016f);
    EXPECT_EQ(root.getComponentInChildren<Marker>(true), nullptr);
}

TEST_F(GameObjectTest, SetSiblingIndexMovesOneChildAndKeepsTheOthersInOrder) {
    struct Case {
        const char* name;
        size_t from;
        size_t to;
        const char* order;
    };
    // The target is the index in the finished list. Moving b from 1 to 2 takes it out, leaving
    // acd, and puts it back at 2 for acbd. An index past the end means last place, so 99 gives
    // acdb.
    const Case cases[] = {
        {"last to first", 3, 0, "dabc"}, {"first to last", 0, 3, "bcda"},
        {"inner forward", 1, 2, "acbd"}, {"inner back", 2, 1, "acbd"},
        {"in place", 2, 2, "abcd"},      {"past the end", 1, 99, "acdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A runtime per row, so every row starts again from the order a, b, c, d.
        engine::Runtime local;
        GameObject& p = local.activeScene().createObject("p");
        for (const char* n : {"a", "b", "c", "d"}) local.activeScene().createObject(n, &p);
        GameObject& moved = *p.child(c.from);
        moved.setSiblingIndex(c.to);
        std::string order;
        for (size_t i = 0; i < p.childCount(); ++i) order += p.child(i)->name();
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(moved.parent(), &p);
    }
}

TEST_F(GameObjectTest, SetSiblingIndexReordersTheSceneRoots) {
    GameObject& a = scene.createObject("a");
    scene.createObject("b");
    GameObject& c = scene.createObject("c");
    // Objects without a parent are ordered among the scene's roots in the same way. The order goes
    // from a, b, c to c, a, b, which leaves b at the back.
    c.setSiblingIndex(0);
    EXPECT_EQ(c.siblingIndex(), 0u);
    EXPECT_EQ(a.siblingIndex(), 1u);
    EXPECT_EQ(scene.roots().back()->name(), "b");
}

}  // namespace
