/*
 * Builds a small jointed arm in a scene, steps the runtime by whole frames and measures where
 * shoulder, elbow and hand end up in world space. A test places a target, calls frame() so that
 * the solver on the root rewrites the local rotations of shoulder and elbow, and only then reads
 * positions. Rotations written by one frame remain for the next, so tests that compare against the
 * starting pose put it back by hand first. The cases cover mirrored and turned parents, targets
 * out of reach or on the shoulder, blending with animation, solver order and destroyed objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/IkAim2D.h"
#include "engine/IkLimb2D.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::IkAim2D;
using engine::IkLimb2D;
using engine::Runtime;
using engine::Vec2;
using engine::Vec3;

// The bones differ in length on purpose: the hand can be at most 1.8 from the shoulder and, folded
// back, no nearer than 0.2. Target offsets in the tests are picked against these two limits.
constexpr float kUpper = 1.0f;
constexpr float kLower = 0.8f;

Vec2 at(const GameObject& o) {
    return o.position().xy();
}

// An archer with one arm: root / body / shoulder / elbow / hand, and a free target.
struct Rig {
    // Members are initialised in the order declared here, and each child's initialiser takes its
    // parent's address. A parent must therefore stay above its children, and root above ik.
    GameObject& root;
    GameObject& body;
    GameObject& shoulder;
    GameObject& elbow;
    GameObject& hand;
    GameObject& target;
    IkLimb2D& ik;

    Rig(engine::Scene& scene, const std::string& name, Vec3 position, Vec3 scale,
        float rotation = 0)
        : root(scene.createObject(name)),
          body(scene.createObject("body", &root)),
          shoulder(scene.createObject("shoulder", &body)),
          elbow(scene.createObject("elbow", &shoulder)),
          hand(scene.createObject("hand", &elbow)),
          target(scene.createObject(name + "-target")),
          ik(root.addComponent<IkLimb2D>()) {
        // The root is placed after the children exist; they follow because their positions are
        // local to it. The target is created without a parent, so the root's mirroring and turning
        // never move it.
        root.setLocalPosition(position);
        root.setLocalScale(scale);
        root.setLocalRotation(rotation);
        shoulder.setLocalPosition({0.5f, 1, 0});
        // 30 and -20 degrees are the rest pose. Tests for zero weight and for destroyed objects
        // repeat these numbers, so change them together.
        shoulder.setLocalRotation(30);
        elbow.setLocalPosition({kUpper, 0, 0});
        elbow.setLocalRotation(-20);
        hand.setLocalPosition({kLower, 0, 0});
        ik.setEffector(&hand);
        ik.setTarget(&target);
    }
    // The shoulder's world position plus `offset` expressed in the archer's own frame, so
    // a mirrored archer gets the mirrored target.
    void aimAt(Vec2 offset) {
        // Reads the shoulder where it is now, so call this again after anything moves the arm's
        // parents. The offset is scaled before it is rotated, in the order a child's position goes
        // through its parent: with scale (-1.5, 1.5), offset (1.2, 0.5) becomes (-1.8, 0.75) and
        // is then turned by 25 degrees.
        const Vec2 s = at(shoulder);
        const Vec3 sc = root.localScale();
        const Vec2 o = engine::rotate({offset.x * sc.x, offset.y * sc.y}, root.localRotation());
        target.setPosition(Vec3{s + o, 0});
    }
};

struct IkTest : ::testing::Test {
    Runtime rt;
    void frame() { rt.frame(1.0f / 60); }
};

struct ParentCase {
    const char* name;
    Vec3 scale;
    float rotation;
};

TEST_F(IkTest, TheHandReachesEveryReachableTargetWhateverTheParentAndBend) {
    const ParentCase parents[] = {
        {"plain", {1, 1, 1}, 0},
        {"mirrored", {-1, 1, 1}, 0},
        {"mirroredTurnedScaled", {-1.5f, 1.5f, 1}, 25},
        {"flippedUpsideDown", {1, -1, 1}, 0},
    };
    // Unscaled offsets from the shoulder, each between 0.2 and 1.8 long. (1.79, 0) is almost a
    // straight arm and (0.25, 0.1), about 0.27 long, almost a folded one.
    const Vec2 targets[] = {{1.2f, 0.5f}, {-0.5f, 1.0f}, {0.3f, -1.5f},  {0.25f, 0.1f},
                            {1.79f, 0},   {0, 1.79f},    {-1.0f, -1.0f}, {0.6f, 0.6f}};
    for (const ParentCase& p : parents) {
        Rig rig(rt.activeScene(), p.name, {2, -1, 0}, p.scale, p.rotation);
        // One factor is enough because each parent scales x and y by the same amount, apart from
        // sign. At 1.5 the upper bone measures 1.5 in the world.
        const float s = std::fabs(p.scale.y);  // bone lengths in the world
        for (bool flip : {false, true}) {
            rig.ik.flip = flip;
            // The rig is not reset between targets, so each solve starts from the pose the last
            // one left and must not depend on the rest pose.
            for (Vec2 t : targets) {
                rig.aimAt(t);
                frame();
                EXPECT_LT(engine::distance(at(rig.hand), at(rig.target)), 1e-3f)
                    << p.name << " flip=" << flip << " target (" << t.x << ", " << t.y << ")";
                EXPECT_NEAR(engine::distance(at(rig.elbow), at(rig.shoulder)), kUpper * s, 1e-4f)
                    << "bones keep their lengths";
            }
        }
    }
}

TEST_F(IkTest, TheTwoBendDirectionsGiveMirrorImageElbows) {
    Rig rig(rt.activeScene(), "archer", {0, 0, 0}, {1, 1, 1});
    // With an unscaled, unturned root, t is the world direction from shoulder to target as well as
    // the offset, so it can serve as the mirror axis below.
    for (Vec2 t : {Vec2{1.2f, 0.5f}, Vec2{-0.4f, 1.1f}, Vec2{0.2f, -0.9f}}) {
        rig.aimAt(t);
        rig.ik.flip = false;
        frame();
        const Vec2 s = at(rig.shoulder);
        const Vec2 left = at(rig.elbow) - s;
        rig.ik.flip = true;
        frame();
        const Vec2 right = at(rig.elbow) - s;
        // Reflect the unflipped elbow across the shoulder-target line.
        const Vec2 axis = t.normalized();
        // Reflection keeps the part along the axis and negates the rest: for axis (1, 0), an elbow
        // at (0.6, 0.8) gives (1.2, 0) - (0.6, 0.8) = (0.6, -0.8).
        const Vec2 mirrored = axis * (2 * engine::dot(left, axis)) - left;
        EXPECT_LT(engine::distance(mirrored, right), 1e-3f) << t.x << ", " << t.y;
        EXPECT_GT(engine::cross(t, left), 0) << "unflipped bends to the left";
        EXPECT_LT(engine::cross(t, right), 0);
    }
}

TEST_F(IkTest, AMirroredArcherTakesTheMirroredPose) {
    // The roots stand at equal distances from x = 0, which makes that line the mirror. The
    // shoulders are at -2.5 and 2.5, so matching joints must have opposite x and equal y.
    Rig left(rt.activeScene(), "left", {-3, 0, 0}, {1, 1, 1});
    Rig right(rt.activeScene(), "right", {3, 0, 0}, {-1, 1, 1});
    // (4, 2) is about 4.5 long, beyond reach, so the straightened arm is compared too.
    for (Vec2 t : {Vec2{1.2f, 0.5f}, Vec2{0.3f, -1.5f}, Vec2{4, 2}}) {
        left.aimAt(t);
        right.aimAt(t);
        frame();
        for (auto [a, b] :
             {std::pair{&left.elbow, &right.elbow}, std::pair{&left.hand, &right.hand}}) {
            EXPECT_NEAR(at(*a).x, -at(*b).x, 1e-4f) << a->name();
            EXPECT_NEAR(at(*a).y, at(*b).y, 1e-4f) << a->name();
        }
    }
}

TEST_F(IkTest, AnUnreachableTargetGetsAStraightArmPointingAtIt) {
    Rig rig(rt.activeScene(), "archer", {0, 0, 0}, {-1, 1, 1});
    for (bool flip : {false, true}) {
        rig.ik.flip = flip;
        for (Vec2 t : {Vec2{18, 3}, Vec2{-5, -5}, Vec2{0, 2.5f}}) {
            rig.aimAt(t);
            frame();
            const Vec2 s = at(rig.shoulder);
            const Vec2 dir = (at(rig.target) - s).normalized();
            // The mirrored root has scale 1 in size, so world bone lengths equal the constants:
            // elbow 1 and hand 1.8 along the line to the target.
            EXPECT_LT(engine::distance(at(rig.elbow), s + dir * kUpper), 1e-4f)
                << flip << " " << t.x << "," << t.y << " elbow " << at(rig.elbow).x << ","
                << at(rig.elbow).y;
            EXPECT_LT(engine::distance(at(rig.hand), s + dir * (kUpper + kLower)), 1e-4f);
        }
    }
}

TEST_F(IkTest, ATargetOnTheShoulderFoldsTheArmWithoutNaN) {
    Rig rig(rt.activeScene(), "archer", {0, 0, 0}, {1, 1, 1});
    rig.aimAt({1, 1});
    frame();
    // With the target on the shoulder there is no direction to aim in. This direction, taken from
    // a solved frame, is what the folded arm is expected to keep.
    const Vec2 before = (at(rig.hand) - at(rig.shoulder)).normalized();
    rig.aimAt({0, 0});
    frame();
    const Vec2 s = at(rig.shoulder);
    EXPECT_TRUE(std::isfinite(rig.shoulder.localRotation()));
    EXPECT_TRUE(std::isfinite(rig.elbow.localRotation()));
    EXPECT_NEAR(engine::distance(at(rig.hand), s), kUpper - kLower, 1e-4f) << "folded fully";
    EXPECT_LT(engine::distance((at(rig.hand) - s).normalized(), before), 1e-3f)
        << "pointing the way it did";

    // Equal bones fold onto the shoulder itself.
    rig.hand.setLocalPosition({kUpper, 0, 0});
    // The hand's new local offset is the only change, so the solver has to take the bone length
    // from the current pose. With 1 - 1 = 0 the hand has no direction left, hence only finite
    // angles and distance are checked.
    frame();
    EXPECT_TRUE(std::isfinite(rig.shoulder.localRotation()));
    EXPECT_TRUE(std::isfinite(rig.elbow.localRotation()));
    EXPECT_LT(engine::distance(at(rig.hand), s), 1e-3f);
}

TEST_F(IkTest, IkOverridesTheAnimatedArmInTheSameFrame) {
    Rig rig(rt.activeScene(), "archer", {0, 0, 0}, {-1, 1, 1});
    auto& animator = rig.root.addComponent<engine::Animator>();
    // The clip turns the body as well as the shoulder, so the shoulder itself moves each frame and
    // an arm solved before the animation would miss. A 10 degree swing shifts it by about 0.2; the
    // target, about 1.35 away at the start, stays within 1.8.
    animator.addState(
        {"wave",
         1.0f,
         true,
         {{"body/shoulder", engine::AnimProperty::Rotation, {{0, -60}, {0.5f, 60}, {1, -60}}},
          {"body", engine::AnimProperty::Rotation, {{0, -10}, {0.5f, 10}, {1, -10}}}}});
    animator.play("wave");
    rig.aimAt({1.0f, 0.9f});
    for (int i = 0; i < 20; ++i) {
        frame();
        EXPECT_LT(engine::distance(at(rig.hand), at(rig.target)), 1e-3f) << "frame " << i;
    }
}

TEST_F(IkTest, WeightBlendsBetweenTheAnimatedAndTheSolvedPose) {
    Rig rig(rt.activeScene(), "archer", {0, 0, 0}, {1, 1, 1});
    rig.aimAt({1.0f, -0.5f});
    rig.ik.weight = 0;
    frame();
    EXPECT_FLOAT_EQ(rig.shoulder.localRotation(), 30);
    EXPECT_FLOAT_EQ(rig.elbow.localRotation(), -20);

    rig.ik.weight = 1;
    frame();
    const float solvedShoulder = rig.shoulder.localRotation();
    // Nothing animates this arm, so the solved angles would otherwise be the input of the next
    // frame and the half blend would start from them instead of from 30 and -20.
    rig.shoulder.setLocalRotation(30);
    rig.elbow.setLocalRotation(-20);
    rig.ik.weight = 0.5f;
    frame();
    // The blend follows the wrapped difference, so a solved angle stored a whole turn away still
    // gives the same halfway angle.
    EXPECT_NEAR(rig.shoulder.localRotation(), 30 + engine::wrapAngle(solvedShoulder - 30) * 0.5f,
                1e-3f);
}

TEST_F(IkTest, AChainIsSolvedAfterTheChainThatCarriesIt) {
    // The arm solver is made first; the body turner that carries the arm comes second but
    // must run first, or the arm would be solved for a body that then moves.
    Rig rig(rt.activeScene(), "archer", {0, 0, 0}, {-1, 1, 1});
    GameObject& lookAt = rt.activeScene().createObject("look");
    auto& turn = rig.root.addComponent<IkAim2D>();
    turn.setBone(&rig.body);
    turn.setTarget(&lookAt);
    for (Vec2 look : {Vec2{3, 4}, Vec2{-2, 1}, Vec2{0.5f, -3}}) {
        lookAt.setPosition(Vec3{look, 0});
        // The shoulder swings round the body's origin at 1.1 units: this stays in reach.
        rig.target.setPosition({0.1f, 0.2f, 0});
        // The target is about 0.22 from the body's origin and the shoulder circles at about 1.12,
        // so their distance stays between 0.89 and 1.34, inside the arm's range.
        frame();
        EXPECT_LT(engine::distance(at(rig.hand), at(rig.target)), 1e-3f);
        // The body's drawn +x axis points at what it looks at (mirrored archer included).
        const Vec2 axis = rig.body.transformPoint(Vec3{1, 0, 0}).xy() - at(rig.body);
        // A zero cross product also fits an axis pointing exactly away; the positive dot product
        // below rules that out.
        EXPECT_NEAR(engine::cross(axis.normalized(), (look - at(rig.body)).normalized()), 0, 1e-4f);
        EXPECT_GT(engine::dot(axis, look - at(rig.body)), 0);
    }
}

TEST_F(IkTest, ADestroyedTargetOrBoneIsSkipped) {
    Rig rig(rt.activeScene(), "archer", {0, 0, 0}, {1, 1, 1});
    // The frame in which an object is destroyed may still solve the arm, so the rest pose is
    // restored before the frame that must leave it alone.
    auto pose = [&rig] {
        rig.shoulder.setLocalRotation(30);
        rig.elbow.setLocalRotation(-20);
    };
    rig.aimAt({1, 1});
    rig.target.destroy();
    frame();  // gone at the end of this frame
    pose();
    frame();
    EXPECT_FLOAT_EQ(rig.shoulder.localRotation(), 30);
    EXPECT_FLOAT_EQ(rig.elbow.localRotation(), -20);

    GameObject& other = rt.activeScene().createObject("other");
    other.setPosition({1, 1, 0});
    // A live target 0.5 from the shoulder is set first, so that the missing hand is the only
    // reason left for the arm not to move.
    rig.ik.setTarget(&other);
    rig.hand.destroy();
    frame();
    pose();
    frame();
    EXPECT_FLOAT_EQ(rig.shoulder.localRotation(), 30);
    EXPECT_FLOAT_EQ(rig.elbow.localRotation(), -20);
}

}  // namespace
