/*
 * Builds the archers' animation clips from poses computed in code. A pose comes either from a
 * periodic function (breathing, running) or from a few fixed poses eased into each other by beats.
 * sample evaluates that function at evenly spaced times and writes one track for each animated
 * value, turning offsets into absolute values by adding the rig's rest pose. The two public
 * functions register the clips with an animator and choose its default state. Clips that lead into
 * an idle end on that idle's first pose.
 */
#include "content/ArcherAnimations.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/ArcherRig.h"
#include "engine/AnimationClip.h"
#include "engine/Animator.h"

namespace content {
namespace {

using engine::AnimProperty;
using engine::kPi;

// Everything a clip moves, as offsets from the rest pose (rotations in degrees) plus the
// IK targets' positions in root space.
struct Pose {
    float boneX = 0, boneY = 0;
    float torsoY = 0, torsoRot = 0, headRot = 0;
    float backThigh = 0, backShin = 0, backFoot = 0;
    float frontThigh = 0, frontShin = 0, frontFoot = 0;
    // A pose that does not set the targets leaves both arms at rest.
    engine::Vec2 aim = rig::kAimRest;
    engine::Vec2 hand = rig::kDrawHandRest;
};

// Blends field by field, so a field added to Pose must be added here too, or it drops to its
// default between beats. Angles are blended as plain numbers, with no wrapping at 360 degrees.
Pose mix(const Pose& a, const Pose& b, float t) {
    auto l = [t](float x, float y) { return x + (y - x) * t; };
    Pose p;
    p.boneX = l(a.boneX, b.boneX);
    p.boneY = l(a.boneY, b.boneY);
    p.torsoY = l(a.torsoY, b.torsoY);
    p.torsoRot = l(a.torsoRot, b.torsoRot);
    p.headRot = l(a.headRot, b.headRot);
    p.backThigh = l(a.backThigh, b.backThigh);
    p.backShin = l(a.backShin, b.backShin);
    p.backFoot = l(a.backFoot, b.backFoot);
    p.frontThigh = l(a.frontThigh, b.frontThigh);
    p.frontShin = l(a.frontShin, b.frontShin);
    p.frontFoot = l(a.frontFoot, b.frontFoot);
    p.aim = engine::lerp(a.aim, b.aim, t);
    p.hand = engine::lerp(a.hand, b.hand, t);
    return p;
}

// Authored key poses eased into each other (smoothstep), for clips with distinct beats.
struct Beat {
    float time;
    Pose pose;
};
// The keys must be in rising time order and there must be at least one. The returned function owns
// them and holds the first pose before the first key and the last pose after the last.
std::function<Pose(float)> beats(std::vector<Beat> keys) {
    return [keys = std::move(keys)](float t) {
        if (t <= keys.front().time) return keys.front().pose;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                // The easing has zero speed at both ends, so the motion rests briefly at each key.
                // A quarter of the way in, u goes from 0.25 to about 0.16.
                u = u * u * (3 - 2 * u);
                return mix(keys[i - 1].pose, keys[i].pose, u);
            }
        }
        return keys.back().pose;
    };
}

// Samples `poseAt` over the clip at 30 keys a second; the animator's linear blend between
// such close keys reads as smooth motion at 60 fps.
engine::AnimationClip sample(const std::string& name, float length, bool loop,
                             const std::function<Pose(float)>& poseAt, const char* aimPath,
                             const char* handPath) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    // A clip of 0.5 seconds gets 16 keys, which is 15 steps of a thirtieth of a second. The
    // minimum of two keeps the division by keys - 1 below valid for very short clips.
    const int keys = std::max(2, static_cast<int>(std::ceil(length * 30.0f)) + 1);

    struct Channel {
        const char* path;
        AnimProperty property;
        std::function<float(const Pose&)> value;
    };
    // Rotations and the torso's height are stored in a pose as offsets and get their rest value
    // added here. The bone's position and the IK targets are written as they are.
    const std::vector<Channel> channels = {
        {rig::kBone, AnimProperty::PositionX, [](const Pose& p) { return p.boneX; }},
        {rig::kBone, AnimProperty::PositionY, [](const Pose& p) { return p.boneY; }},
        {rig::kThan, AnimProperty::PositionY,
         [](const Pose& p) { return rig::kPelvis.y + p.torsoY; }},
        {rig::kThan, AnimProperty::Rotation,
         [](const Pose& p) { return rig::kTorsoRot + p.torsoRot; }},
        {rig::kHead, AnimProperty::Rotation,
         [](const Pose& p) { return rig::kHeadRot + p.headRot; }},
        {rig::kBackThigh, AnimProperty::Rotation,
         [](const Pose& p) { return rig::kBackThighRot + p.backThigh; }},
        {rig::kBackShin, AnimProperty::Rotation,
         [](const Pose& p) { return rig::kBackShinRot + p.backShin; }},
        {rig::kBackFoot, AnimProperty::Rotation,
         [](const Pose& p) { return rig::kBackFootRot + p.backFoot; }},
        {rig::kFrontThigh, AnimProperty::Rotation,
         [](const Pose& p) { return rig::kFrontThighRot + p.frontThigh; }},
        {rig::kFrontShin, AnimProperty::Rotation,
         [](const Pose& p) { return rig::kFrontShinRot + p.frontShin; }},
        {rig::kFrontFoot, AnimProperty::Rotation,
         [](const Pose& p) { return rig::kFrontFootRot + p.frontFoot; }},
        {aimPath, AnimProperty::PositionX, [](const Pose& p) { return p.aim.x; }},
        {aimPath, AnimProperty::PositionY, [](const Pose& p) { return p.aim.y; }},
        {handPath, AnimProperty::PositionX, [](const Pose& p) { return p.hand.x; }},
        {handPath, AnimProperty::PositionY, [](const Pose& p) { return p.hand.y; }},
    };
    // Each pose is computed once and then read by all the channels, so the tracks of a clip agree
    // at each key.
    std::vector<Pose> poses;
    poses.reserve(static_cast<size_t>(keys));
    for (int i = 0; i < keys; ++i) {
        // The last key falls on the clip's full length. For a periodic pose whose period equals
        // that length it repeats the first key, so the loop closes without a jump.
        poses.push_back(poseAt(length * static_cast<float>(i) / static_cast<float>(keys - 1)));
    }
    for (const Channel& ch : channels) {
        engine::AnimationTrack track;
        track.path = ch.path;
        track.property = ch.property;
        for (int i = 0; i < keys; ++i) {
            track.keys.push_back({length * static_cast<float>(i) / static_cast<float>(keys - 1),
                                  ch.value(poses[static_cast<size_t>(i)])});
        }
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

// ---- the poses ----

// Standing ready with the arrow nocked; the chest rises and falls.
Pose breathing(float t, float period) {
    // The head follows the chest by 0.7 radians and the bow by 0.3, so the parts do not move as
    // one block. This also means that the pose at time 0 differs slightly from the rest pose: the
    // head is turned by about -1 degree.
    const float w = 2 * kPi * t / period;
    const float s = std::sin(w);
    Pose p;
    p.torsoY = 0.012f * s;
    p.torsoRot = -1.2f * s;
    p.headRot = 1.6f * std::sin(w - 0.7f);
    p.backThigh = 0.6f * s;
    p.frontThigh = -0.6f * s;
    p.aim = rig::kAimRest + engine::Vec2{0, 0.05f * std::sin(w - 0.3f)};
    p.hand = rig::kDrawHandRest + engine::Vec2{0.012f * s, 0.01f * s};
    return p;
}

// Bow lowered in front, nothing drawn.
Pose lowered() {
    Pose p;
    p.aim = {2.5f, -2.6f};
    p.hand = {0.3f, -0.75f};
    p.headRot = -4;
    return p;
}

// Two strides a cycle, leaning into the run.
Pose running(float t, float period) {
    const float w = 2 * kPi * t / period;
    Pose p;
    // The body bobs twice a cycle, once for each leg's step, between 0.09 below and 0.01 above its
    // rest height.
    p.boneY = -0.04f + 0.05f * std::cos(2 * w);
    p.torsoRot = -13 + 2.5f * std::sin(2 * w);
    p.headRot = 10;
    // One leg: the thigh swings, the knee folds on the way forward, the foot stays flat in
    // the world except for a pointed toe while it travels.
    auto leg = [](float phase, float& thigh, float& shin, float& foot, float restThigh,
                  float restShin, float restFoot) {
        // Above zero only during the half cycle in which the thigh swings forward; it drives both
        // the bent knee and the pointed toe. On the backward half the knee keeps its 10 degrees
        // and the foot stays flat.
        const float recovery = std::max(0.0f, std::cos(phase));
        const float th = -91 + 40 * std::sin(phase);
        const float flex = 10 + 75 * std::pow(recovery, 1.3f);
        const float footWorld = -14 * recovery;
        thigh = th - restThigh;
        shin = -flex - restShin;
        // The foot undoes the turns of thigh and shin, so the three angles sum to footWorld. At
        // phase 0 they are -91, -85 and 162, which makes -14. Each result has its rest angle taken
        // off, because sample adds it back.
        foot = footWorld - th + flex - restFoot;
    };
    leg(w, p.backThigh, p.backShin, p.backFoot, rig::kBackThighRot, rig::kBackShinRot,
        rig::kBackFootRot);
    leg(w + kPi, p.frontThigh, p.frontShin, p.frontFoot, rig::kFrontThighRot, rig::kFrontShinRot,
        rig::kFrontFootRot);
    // The bow swings low ahead, the free hand pumps.
    p.aim = {2.6f + 0.3f * std::sin(w + kPi), -2.3f + 0.25f * std::sin(w + kPi)};
    // The hand moves half a cycle apart from the bow, forward when the bow goes back.
    p.hand = {0.25f + 0.3f * std::sin(w), -0.62f + 0.1f * std::cos(w)};
    return p;
}

// The leg offsets cancel out (30 - 62 + 32 = 0), so the feet keep their rest tilt while the knees
// bend. Changing one angle means adjusting another.
Pose crouched() {
    Pose p;
    p.boneY = -0.15f;
    p.torsoRot = -10;
    p.headRot = 5;
    p.backThigh = 30;
    p.backShin = -62;
    p.backFoot = 32;
    p.frontThigh = 30;
    p.frontShin = -62;
    p.frontFoot = 32;
    p.aim = {3.5f, -1.6f};
    p.hand = {0.3f, -0.5f};
    return p;
}

Pose tucked() {
    Pose p;
    p.boneY = 0.1f;
    p.torsoRot = -6;
    p.headRot = 8;
    p.backThigh = 62;
    p.backShin = -112;
    p.backFoot = 45;
    p.frontThigh = 70;
    p.frontShin = -118;
    p.frontFoot = 42;
    p.aim = {3.5f, 2.6f};
    p.hand = {0.42f, 0.12f};
    return p;
}

// A shallower crouch than the one at take-off, with leg offsets that again sum to zero.
Pose landing() {
    Pose p;
    p.boneY = -0.045f;
    p.torsoRot = -5;
    p.backThigh = 18;
    p.backShin = -30;
    p.backFoot = 12;
    p.frontThigh = 22;
    p.frontShin = -34;
    p.frontFoot = 12;
    p.aim = {4.0f, -0.8f};
    p.hand = {0.55f, -0.3f};
    return p;
}

// The torso tips backwards, the opposite way to the lean of the run, while the hips shift back by
// 0.07.
Pose flinch() {
    Pose p;
    p.boneX = -0.07f;
    p.boneY = 0.02f;
    p.torsoRot = 15;
    p.headRot = 20;
    p.backThigh = -4;
    p.frontThigh = -6;
    p.frontShin = -14;
    p.backShin = -6;
    p.aim = {3.2f, 2.8f};
    p.hand = {0.1f, 0.45f};
    return p;
}

}  // namespace

void addPlayerAnimations(engine::Animator& animator) {
    const char* aim = rig::kPlayerAim;
    const char* hand = rig::kPlayerDrawHand;
    animator.addState(sample("PrepareShoot", 0.4f, false,
                             beats({{0.0f, lowered()}, {0.4f, breathing(0, 2.0f)}}), aim, hand),
                      "idle", 0.3f);
    // A breath every two seconds; returning to it after a shot takes 0.8 of that.
    animator.addState(sample(
        "idle", 2.0f, true, [](float t) { return breathing(t, 2.0f); }, aim, hand));
    animator.addState(sample(
        "run", 0.5f, true, [](float t) { return running(t, 0.5f); }, aim, hand));
    // Giving the tucked pose at both 0.12 and 0.36 holds it still through the flight, and the
    // repeated landing pose holds the last 0.04 seconds.
    animator.addState(sample("pjump", 0.5f, false,
                             beats({{0.0f, crouched()},
                                    {0.12f, tucked()},
                                    {0.36f, tucked()},
                                    {0.46f, landing()},
                                    {0.5f, landing()}}),
                             aim, hand),
                      "idle", 0.3f);
    animator.setDefaultState("idle");
}

// The enemy's breath lasts 2.2 seconds against the player's 2, so the two figures do not breathe
// in step.
void addEnemyAnimations(engine::Animator& animator) {
    const char* aim = rig::kEnemyAim;
    const char* hand = rig::kEnemyDrawHand;
    animator.addState(sample(
        "eidle", 2.2f, true, [](float t) { return breathing(t, 2.2f); }, aim, hand));
    // Starts and ends on the first pose of "eidle". The blow lands fully within 0.07 seconds, and
    // by 0.2 seconds 35 percent of it has gone: the torso has come back from 15 degrees to 9.75.
    animator.addState(sample("etakedamage", 0.5f, false,
                             beats({{0.0f, breathing(0, 2.2f)},
                                    {0.07f, flinch()},
                                    {0.2f, mix(flinch(), breathing(0, 2.2f), 0.35f)},
                                    {0.5f, breathing(0, 2.2f)}}),
                             aim, hand),
                      "eidle", 0.3f);
    animator.setDefaultState("eidle");
}

}  // namespace content
