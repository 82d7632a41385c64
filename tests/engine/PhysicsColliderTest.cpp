// Colliders: shapes in object space (scale, mirroring, offsets), polygon outlines set at
// run time, static colliders following their transform, and which body a collider joins.

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/PhysicsGeometry.h"

namespace {

using engine::PolygonCollider;
using engine::Rigidbody;
using namespace physics_test;

using PhysicsColliderTest = PhysicsFixture;

// Drops a small ball at x from height 5 and returns where it rests (or fell to).
float restingHeight(PhysicsScene& s, float x) {
    auto& b = s.ball("probe", {x, 5}, 0.1f);
    s.frames(120);
    const float y = b.position().y;
    b.gameObject().destroy();
    s.frames(1);
    return y;
}

// A wedge that exists only on the +x side of its object: a step 1 high from x = 0.5 to 3.
const std::initializer_list<Vec2> kWedge = {{0.5f, 0}, {3, 0}, {3, 1}, {0.5f, 1}};

struct MirrorCase {
    const char* name;
    Vec3 scale;
    float rotation;
    float solidX;  // where the step is in the world
    float emptyX;  // where it is not
};

TEST_F(PhysicsColliderTest, AMirroredPolygonCollidesOnTheMirroredSide) {
    const MirrorCase cases[] = {
        {"plain", {1, 1, 1}, 0, 2, -2},
        {"mirrored", {-1, 1, 1}, 0, -2, 2},
        {"mirrored, turned half round", {-1, 1, 1}, 180, 2, -2},  // upside down: under y = 0
        {"mirrored and doubled", {-2, 2, 1}, 0, -5, 5},
    };
    for (const MirrorCase& c : cases) {
        PhysicsScene s;
        GameObject& ramp = s.object("ramp", {0, 0});
        ramp.setLocalScale(c.scale);
        ramp.setRotation(c.rotation);
        ramp.addComponent<PolygonCollider>(kWedge);
        const float top = c.rotation == 180 ? 0.0f : std::fabs(c.scale.y);
        EXPECT_NEAR(restingHeight(s, c.solidX), top + 0.1f, 0.03f) << c.name;
        EXPECT_LT(restingHeight(s, c.emptyX), -5) << c.name;
    }
}

TEST_F(PhysicsColliderTest, AConcaveOutlineIsSolidWhereItIsAndOpenWhereItIsNot) {
    // A cup: a ball dropped in the middle rests on the floor, one on a rim rests higher,
    // one dropped past the rim falls away.
    GameObject& cup = object("cup", {0, 0});
    auto& poly = cup.addComponent<PolygonCollider>(std::initializer_list<Vec2>{
        {-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}});
    frames(1);
    EXPECT_GE(poly.pieceCount(), 3u);
    EXPECT_NEAR(restingHeight(*this, 0), 0.6f, 0.03f);
    EXPECT_NEAR(restingHeight(*this, 1.75f), 2.1f, 0.03f);
    EXPECT_LT(restingHeight(*this, 2.5f), -5);
}

TEST_F(PhysicsColliderTest, ABodyTouchingSeveralPiecesOfOneColliderGetsOneReport) {
    // A V-shaped notch: its two slopes are in different convex pieces, and a ball dropped
    // into it touches both in the same step.
    GameObject& slab = object("ramp", {0, 0});
    auto& poly = slab.addComponent<PolygonCollider>(std::initializer_list<Vec2>{
        {-2, -1}, {2, -1}, {2, 0}, {0.5f, 0}, {0, -0.5f}, {-0.5f, 0}, {-2, 0}});
    frames(1);
    ASSERT_GE(poly.pieceCount(), 2u);
    auto& b = ball("coin", {0, 1}, 0.3f);
    auto& log = b.gameObject().addComponent<HitLog>();
    frames(60);
    EXPECT_LT(b.position().y, 0.2f);  // sits in the notch
    EXPECT_EQ(log.hits.size(), 1u);
    auto& slabLog = slab.addComponent<HitLog>();
    b.gameObject().setPosition({0, 1, 0});
    frames(60);
    EXPECT_EQ(log.hits.size(), 2u);
    EXPECT_EQ(slabLog.hits.size(), 1u);
}

TEST_F(PhysicsColliderTest, PolygonPointsSetAtRunTimeReshapeTheCollider) {
    // A generated ramp re-lays its lid: (-w, h1), (w, h2), (w, h2 + 0.5), (-w, h1 + 0.5).
    GameObject& ramp = object("ramp", {0, 0});
    auto& poly = ramp.addComponent<PolygonCollider>();
    auto lid = [&poly](float w, float h1, float h2) {
        poly.setPoints({{-w, h1}, {w, h2}, {w, h2 + 0.5f}, {-w, h1 + 0.5f}});
    };
    lid(6, 0, 0);
    EXPECT_NEAR(restingHeight(*this, 3), 0.6f, 0.03f);
    lid(6, 1, 3);  // rises to the right: at x = 3 the top is at 2.5 + 0.5
    EXPECT_GT(restingHeight(*this, 3), 2.0f);
    lid(2, 0, 0);  // shorter: x = 3 is off the end now
    EXPECT_LT(restingHeight(*this, 3), -5);
    poly.setPoints({{0, 0}, {1, 0}, {2, 0}});  // no area: no shape, no assert
    frames(1);
    EXPECT_EQ(poly.pieceCount(), 0u);
}

TEST_F(PhysicsColliderTest, ScaleAndMovesAfterCreationAreHonoured) {
    GameObject& block = wall("block", {0, 0}, {1, 1});
    EXPECT_NEAR(restingHeight(*this, 0), 0.6f, 0.03f);
    block.setLocalScale({1, 3, 1});
    EXPECT_NEAR(restingHeight(*this, 0), 1.6f, 0.03f);
    block.setPosition({4, 0, 0});  // a static collider follows its transform
    EXPECT_LT(restingHeight(*this, 0), -5);
    EXPECT_NEAR(restingHeight(*this, 4), 1.6f, 0.03f);
    // So does one whose parent moves.
    GameObject& holder = object("holder", {0, 0});
    block.setParent(&holder, true);
    holder.setPosition({-4, 1, 0});
    EXPECT_NEAR(restingHeight(*this, 0), 2.6f, 0.03f);
}

TEST_F(PhysicsColliderTest, AStaticColliderMovedUnderASleepingBodyWakesIt) {
    GameObject& shelf = wall("shelf", {0, 0}, {2, 0.2f});
    auto& b = ball("coin", {0, 1}, 0.2f);
    frames(200);
    ASSERT_FALSE(b.isAwake());
    shelf.setPosition({0, -3, 0});
    frames(100);
    EXPECT_NEAR(b.position().y, -3 + 0.1f + 0.2f, 0.03f);
}

TEST_F(PhysicsColliderTest, AChildColliderShapesItsParentsBodyAtItsPlace) {
    auto& body = box("archer", {0, 5}, {0.2f, 0.2f});
    body.setFreezeRotation(true);
    GameObject& foot = object("foot", {0, 0}, &body.gameObject());
    foot.setLocalPosition({0, -1, 0});
    foot.setLocalScale({2, 1, 1});
    foot.addComponent<engine::BoxCollider>(Vec2{1, 0.2f});
    GameObject& hat = object("hat", {0, 0}, &body.gameObject());
    hat.setLocalPosition({0, 1, 0});
    hat.addComponent<engine::CircleCollider>(0.3f);
    wall("ground", {0, 0}, {10, 0.2f});
    frames(150);
    EXPECT_EQ(foot.getComponent<engine::BoxCollider>()->attachedRigidbody(), &body);
    // It stands on its foot: the foot's bottom on the ground's top.
    EXPECT_NEAR(body.position().y, 0.1f + 0.1f + 1.0f, 0.03f);
    // The foot is two units wide now: it stands on a post at x = 0.8 as well.
    PhysicsScene s;
    auto& body2 = s.box("archer", {0.8f, 5}, {0.2f, 0.2f});
    body2.setFreezeRotation(true);
    GameObject& foot2 = s.object("foot", {0, 0}, &body2.gameObject());
    foot2.setLocalPosition({0, -1, 0});
    foot2.setLocalScale({2, 1, 1});
    foot2.addComponent<engine::BoxCollider>(Vec2{1, 0.2f});
    s.wall("post", {0, 0}, {0.1f, 0.2f});
    s.frames(150);
    EXPECT_NEAR(body2.position().y, 1.2f, 0.05f);
}

TEST_F(PhysicsColliderTest, ACollidersBodyIsTheNearestRigidbodyAtEveryMoment) {
    GameObject& root = object("root", {0, 5});
    GameObject& part = object("part", {0, 5}, &root);
    auto& collider = part.addComponent<engine::BoxCollider>(Vec2{0.5f, 0.5f});
    frames(5);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);  // static: hangs in the air
    EXPECT_NEAR(part.position().y, 5, 1e-5f);
    auto& rb = root.addComponent<Rigidbody>();  // now it belongs to the new body
    frames(25);
    EXPECT_EQ(collider.attachedRigidbody(), &rb);
    EXPECT_LT(part.position().y, 4.5f);
    EXPECT_EQ(collider.pieceCount(), 1u);
    // Taken out from under the body it is static again, where it is, while the body
    // falls on without it.
    part.setParent(nullptr, true);
    const float y = part.position().y;
    frames(30);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    EXPECT_NEAR(part.position().y, y, 1e-5f);
    EXPECT_EQ(collider.pieceCount(), 1u);
    EXPECT_NEAR(restingHeight(*this, 0), y + 0.25f + 0.1f, 0.03f);
    // A switched-off body takes its colliders out with it.
    part.setParent(&root, true);
    rb.setEnabled(false);
    frames(1);
    EXPECT_EQ(collider.pieceCount(), 0u);
    rb.setEnabled(true);
    frames(1);
    EXPECT_EQ(collider.pieceCount(), 1u);
}

TEST_F(PhysicsColliderTest, TheEnabledFlagSwitchesTheShape) {
    GameObject& ramp = wall("ramp", {0, 0}, {4, 0.5f});
    auto* collider = ramp.getComponent<engine::BoxCollider>();
    collider->setEnabled(false);
    EXPECT_LT(restingHeight(*this, 0), -5);
    collider->setEnabled(true);
    EXPECT_NEAR(restingHeight(*this, 0), 0.35f, 0.03f);
}

// ---- outline splitting ----

float totalArea(const std::vector<std::vector<Vec2>>& pieces) {
    float a = 0;
    for (const auto& p : pieces) a += engine::signedArea(p);
    return a;
}

bool convexCcw(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (cross(b - a, c - b) < -1e-6f) return false;
    }
    return true;
}

struct OutlineCase {
    const char* name;
    std::vector<Vec2> outline;
    bool simple;
    size_t maxPieces;
};

TEST(PhysicsGeometryTest, OutlinesSplitIntoSmallConvexPiecesCoveringTheSameArea) {
    std::vector<Vec2> circle;
    for (int i = 0; i < 20; ++i) {
        const float a = static_cast<float>(i) * 2 * engine::kPi / 20;
        circle.push_back({std::cos(a), std::sin(a)});
    }
    std::vector<Vec2> clockwiseL = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    const OutlineCase cases[] = {
        {"ramp lid", {{-7.68f, 3}, {7.68f, 5.5f}, {7.68f, 6}, {-7.68f, 3.5f}}, true, 1},
        {"clockwise L", clockwiseL, true, 2},
        {"20-gon", circle, true, 4},
        {"cup",
         {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}},
         true,
         3},
        {"repeated and straight points", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true, 1},
    };
    for (const OutlineCase& c : cases) {
        std::vector<std::vector<Vec2>> pieces;
        EXPECT_EQ(engine::splitConvex(c.outline, 8, pieces), c.simple) << c.name;
        EXPECT_LE(pieces.size(), c.maxPieces) << c.name;
        for (const auto& p : pieces) {
            EXPECT_LE(p.size(), 8u) << c.name;
            EXPECT_GE(p.size(), 3u) << c.name;
            EXPECT_TRUE(convexCcw(p)) << c.name;
        }
        EXPECT_NEAR(totalArea(pieces), std::fabs(engine::signedArea(c.outline)), 1e-3f) << c.name;
    }
}

TEST(PhysicsGeometryTest, ACrossingOrFlatOutlineFallsBackToItsHullOrNothing) {
    std::vector<std::vector<Vec2>> pieces;
    const std::vector<Vec2> bowtie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    EXPECT_FALSE(engine::splitConvex(bowtie, 8, pieces));
    EXPECT_NEAR(totalArea(pieces), 4.0f, 1e-4f);  // the hull: the 2 x 2 square
    const std::vector<Vec2> flat = {{0, 0}, {1, 0}, {3, 0}};
    EXPECT_FALSE(engine::splitConvex(flat, 8, pieces));
    EXPECT_TRUE(pieces.empty());
    const std::vector<Vec2> nan = {{0, 0}, {std::nanf(""), 1}, {1, 1}};
    EXPECT_FALSE(engine::splitConvex(nan, 8, pieces));
    EXPECT_TRUE(pieces.empty());
}

}  // namespace
