/*
 * Steps an animator in exact frames and compares the bones' local poses with values worked out by
 * hand from the keys. The fixture builds a fresh runtime, a chain of four objects and four states
 * for each test. A test usually asks for a state, runs one frame to show its start, then advances
 * and reads the bones, so leaving out that first frame would shift the expected times by one
 * frame. The log counters live outside the fixture, so the test that counts warnings resets them
 * first. The clip tests need no runtime: they turn JSON into a clip or an error text.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Animator;
using engine::AnimProperty;
using engine::GameObject;
using engine::Keyframe;
using engine::Runtime;

// Frames of 1/16 s: exact in floats, below the runtime's longest frame.
constexpr float kFrame = 0.0625f;

// The path is relative to the animator's object, so it begins at "bone" and leaves out "archer".
AnimationTrack track(std::string path, AnimProperty p, std::vector<Keyframe> keys) {
    return {std::move(path), p, std::move(keys)};
}

// An archer-like rig: archer / bone / tayphai / hand, with an animator on the root.
struct AnimatorTest : ::testing::Test {
    // Must stay the first member: the objects below are created from it in order of declaration,
    // and it is destroyed after them.
    Runtime rt;
    GameObject& archer = rt.activeScene().createObject("archer");
    GameObject& bone = rt.activeScene().createObject("bone", &archer);
    GameObject& arm = rt.activeScene().createObject("tayphai", &bone);
    GameObject& hand = rt.activeScene().createObject("hand", &arm);
    Animator& animator = archer.addComponent<Animator>();

    void SetUp() override {
        // Keys out of order on purpose: the animator sorts them.
        animator.addState(
            {"swing",
             1.0f,
             false,
             {track("bone/tayphai", AnimProperty::Rotation, {{0.5f, 90}, {0, 0}, {1, 30}}),
              track("bone", AnimProperty::PositionX, {{0, 0}, {1, 2}}),
              track("bone", AnimProperty::PositionY, {{0, 5, true}, {0.5f, 7}}),
              track("bone/tayphai/hand", AnimProperty::ScaleY, {{0, 1}, {1, 3}})}});
        // First and last keys agree, so the loop closes without a jump. The arm turns 80 degrees
        // per second, which puts it at 0 after 0.5 s and at 40 after 1 s.
        animator.addState(
            {"wave",
             2.0f,
             true,
             {track("bone/tayphai", AnimProperty::Rotation, {{0, -40}, {1, 40}, {2, -40}})}});
        // A single key gives 100 at every time, which makes blends into or out of this state easy
        // to work out.
        animator.addState(
            {"hold", 1.0f, true, {track("bone/tayphai", AnimProperty::Rotation, {{0, 100}})}});
        // The extra arguments name the state that follows when this one ends and set the blend
        // into it.
        animator.addState({"hit", 0.5f, false, {track("bone", AnimProperty::PositionX, {{0, 9}})}},
                          "wave", 0.25f);
    }
    // The frame in which a state starts shows its start; each later frame moves it on.
    void startFrame() { rt.frame(kFrame); }
    // The small margin keeps rounding from adding a frame. advance(0.25f) runs four frames, and
    // advance(0) runs none.
    void advance(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) rt.frame(kFrame);
    }
};

TEST_F(AnimatorTest, AStateShowsItsKeyedPoseAtAnyTime) {
    struct Row {
        float t;
        float rotation, posX, posY, scaleY;
    };
    // At 0.75 s, for example, the rotation is halfway from 90 to 30, so 60, and the hand's scale
    // is 1 + 2 * 0.75 = 2.5.
    const Row rows[] = {
        {0.0f, 0, 0, 5, 1},  {0.25f, 45, 0.5f, 5, 1.5f},
        {0.5f, 90, 1, 7, 2}, {0.75f, 60, 1.5f, 7, 2.5f},
        {1.0f, 30, 2, 7, 3}, {1.5f, 30, 2, 7, 3},  // held at the end
    };
    for (const Row& r : rows) {
        // Playing the state again restarts it, so each row counts its time from 0 and does not
        // depend on the row before.
        animator.play("swing");
        startFrame();
        advance(r.t);
        EXPECT_FLOAT_EQ(arm.localRotation(), r.rotation) << "t=" << r.t;
        EXPECT_FLOAT_EQ(bone.localPosition().x, r.posX) << "t=" << r.t;
        EXPECT_FLOAT_EQ(bone.localPosition().y, r.posY) << "t=" << r.t << " (a step key holds)";
        EXPECT_FLOAT_EQ(hand.localScale().y, r.scaleY) << "t=" << r.t;
        EXPECT_FLOAT_EQ(hand.localScale().x, 1) << "an unkeyed property is left alone";
    }
    EXPECT_EQ(animator.currentState(), "swing");
    // The normalized time runs on past 1 even though the state does not loop and its pose is held.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.5f);
}

TEST_F(AnimatorTest, ALoopingStateWrapsAround) {
    animator.play("wave");
    startFrame();
    advance(2.5f);
    EXPECT_FLOAT_EQ(arm.localRotation(), 0) << "2.5 s into a 2 s loop is 0.5 s in";
    advance(0.5f);
    EXPECT_FLOAT_EQ(arm.localRotation(), 40);
    // Whole rounds are counted too: 3 s of a 2 s loop is 1.5, not 0.5.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.5f);
}

TEST_F(AnimatorTest, PlayStartsFromTheGivenNormalizedTime) {
    animator.play("wave");
    startFrame();
    advance(0.5f);
    animator.play("wave", 0.5f);  // from 1 s in, even when it is already playing
    startFrame();
    EXPECT_FLOAT_EQ(arm.localRotation(), 40);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheCurrentPoseOverAFractionOfTheTargetsLength) {
    animator.play("hold");
    startFrame();
    ASSERT_FLOAT_EQ(arm.localRotation(), 100);
    // Neither "hold" nor "wave" keys a position, so this value has to survive the blend.
    bone.setLocalPosition({4, 0, 0});

    animator.crossFade("wave", 0.5f);  // half of wave's 2 s: a 1 s blend
    startFrame();
    EXPECT_FLOAT_EQ(arm.localRotation(), 100) << "the blend starts where the bones are";
    advance(0.5f);
    // Halfway: between the start pose (100) and wave at 0.5 s (0).
    EXPECT_FLOAT_EQ(arm.localRotation(), 50);
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_EQ(animator.currentState(), "wave");
    EXPECT_FLOAT_EQ(bone.localPosition().x, 4) << "bones the target does not key stay put";
    // The blend ends exactly here. The target's clock has been running since the blend began, so
    // the arm shows wave at 1 s, not at its start.
    advance(0.5f);
    EXPECT_FLOAT_EQ(arm.localRotation(), 40);
    EXPECT_FALSE(animator.isInTransition());
}

TEST_F(AnimatorTest, CrossFadeStartsFromAPoseSomethingElseLeftAndTurnsTheShortWay) {
    animator.play("hold");
    startFrame();
    animator.setEnabled(false);
    arm.setLocalRotation(-170);  // aimed by hand (IK) while the animator was off
    animator.setEnabled(true);
    // "hold" keys 100; from -170 the short way is through -180/180, not through 0.
    animator.crossFade("hold", 1.0f);
    startFrame();
    EXPECT_FLOAT_EQ(arm.localRotation(), -170);
    advance(0.5f);
    // From -170 to 100 is 270 degrees one way and -90 the other. Half of -90 gives -215, which
    // wraps to 145.
    EXPECT_NEAR(engine::wrapAngle(arm.localRotation()), 145, 1e-3);
    advance(0.5f);
    EXPECT_FLOAT_EQ(arm.localRotation(), 100);
}

TEST_F(AnimatorTest, DisablingFreezesThePoseAndEnablingResumesFromThere) {
    animator.play("wave");
    startFrame();
    advance(0.5f);
    ASSERT_FLOAT_EQ(arm.localRotation(), 0);
    animator.setEnabled(false);
    advance(1.0f);
    EXPECT_FLOAT_EQ(arm.localRotation(), 0);
    // The state's clock stops along with the pose: still 0.5 s of 2 s after a whole second
    // switched off.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f);
    animator.setEnabled(true);
    advance(0.5f);
    EXPECT_FLOAT_EQ(arm.localRotation(), 40);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesAnimation) {
    animator.play("wave");
    startFrame();
    advance(0.5f);
    // Half of hold's 1 s makes a 0.5 s blend, starting from the 0 degrees that wave has reached.
    animator.crossFade("hold", 0.5f);
    startFrame();
    rt.time().setTimeScale(0);
    // Frames still run here, but they add no animation time, so the blend neither moves nor ends.
    // The 0.25 s after the scale returns then brings it halfway, to 50.
    advance(1.0f);
    EXPECT_FLOAT_EQ(arm.localRotation(), 0);
    EXPECT_TRUE(animator.isInTransition());
    rt.time().setTimeScale(1);
    advance(0.25f);
    EXPECT_FLOAT_EQ(arm.localRotation(), 50);
}

TEST_F(AnimatorTest, AFinishedStateLeadsOnToItsNextState) {
    animator.play("hit");
    startFrame();
    EXPECT_FLOAT_EQ(bone.localPosition().x, 9);
    // Seven frames, one short of the state's 0.5 s. The next frame reaches the end and must start
    // the blend at once.
    advance(0.4375f);
    EXPECT_EQ(animator.currentState(), "hit");
    advance(kFrame);
    EXPECT_EQ(animator.currentState(), "wave");
    EXPECT_TRUE(animator.isInTransition());
}

TEST_F(AnimatorTest, TheDefaultStatePlaysWhenNothingWasPlayed) {
    rt.frame(kFrame);
    EXPECT_EQ(animator.currentState(), "swing");
    EXPECT_FLOAT_EQ(bone.localPosition().y, 5);
}

TEST_F(AnimatorTest, UnknownStatesAndMissingBonesWarnAndChangeNothingElse) {
    animator.play("wave");
    startFrame();
    engine::resetLogCounters();
    animator.play("no-such-state");
    animator.crossFade("nor-this", 0.5f);
    EXPECT_EQ(animator.currentState(), "wave");
    animator.addState({"partial",
                       1.0f,
                       true,
                       {track("bone/missing", AnimProperty::Rotation, {{0, 5}}),
                        track("bone/tayphai", AnimProperty::Rotation, {{0, 12}})}});
    animator.play("partial");
    advance(0.5f);
    EXPECT_FLOAT_EQ(arm.localRotation(), 12);
    // One for each of the two unknown names and one for the missing bone, which warns once and not
    // in each of the eight frames played.
    EXPECT_EQ(engine::logCounters().warnings, 3);
}

TEST(AnimationClipTest, ReadsAClipFromJson) {
    std::string error;
    auto clip = AnimationClip::fromJson(nlohmann::json::parse(R"({
        "name": "idle", "length": 2, "loop": true,
        "tracks": [{"path": "bone/tayphai", "property": "rotation",
                    "keys": [[0, 10], {"t": 1, "v": 30, "step": true}, [2, 10]]}]})"),
                                        error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "idle");
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->tracks.size(), 1u);
    // Covers both ways of writing a key. The plain pair at 0 leads evenly towards 30, giving 20 at
    // 0.5 s, while the object with "step" holds 30 until the key at 2.
    EXPECT_FLOAT_EQ(clip->tracks[0].sample(0.5f), 20);
    EXPECT_FLOAT_EQ(clip->tracks[0].sample(1.5f), 30);
}

TEST(AnimationClipTest, AFaultyClipNamesTheFieldAndTheProblem) {
    struct Row {
        const char* json;
        // Only a fragment of the message, enough to pin the field or the problem while the wording
        // stays free to change. Indices count from 0, so keys[1] is the second key.
        const char* mentions;
    };
    const Row rows[] = {
        {R"([1, 2])", "must be an object"},
        {R"({"length": 1, "tracks": []})", "\"name\""},
        {R"({"name": "a", "tracks": []})", "\"length\""},
        {R"({"name": "a", "length": 0, "tracks": []})", "\"length\""},
        {R"({"name": "a", "length": 1, "loop": "yes", "tracks": []})", "\"loop\""},
        {R"({"name": "a", "length": 1})", "\"tracks\""},
        {R"({"name": "a", "length": 1, "tracks": [{"path": "b", "property": "colour",
             "keys": [[0, 1]]}]})",
         "tracks[0].property"},
        {R"({"name": "a", "length": 1, "tracks": [{"path": "b", "property": "rotation",
             "keys": []}]})",
         "tracks[0].keys"},
        {R"({"name": "a", "length": 1, "tracks": [{"path": "b", "property": "scaleX",
             "keys": [[0, 1], [0.5, "x"]]}]})",
         "tracks[0].keys[1]"},
        {R"({"name": "a", "length": 1, "tracks": [{"path": "b", "property": "scaleX",
             "keys": [[-1, 1]]}]})",
         "below 0"},
    };
    for (const Row& r : rows) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(AnimationClip::fromJson(nlohmann::json::parse(r.json), error)) << r.json;
        EXPECT_NE(error.find(r.mentions), std::string::npos) << r.json << " -> " << error;
    }
}

}  // namespace
