#pragma once
// The rules of a shot drawn by a drag, shared by every archer a person aims: the campaign's
// archer (ArcherMan) and both archers of the two-player duel (VersusArcher). How a drag
// becomes a draw, how the draw poses the arms and the nocked arrow, when a release shoots
// and how hard the arrow leaves the bow.

#include "engine/Math.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace shot {

// The drag in canvas units: its length counts up to the full draw; a release shoots only
// past the shortest; the shot's force is the draw times the force per unit.
inline constexpr float kFullDraw = 180;
inline constexpr float kMinShotDraw = 50;
inline constexpr float kForcePerDraw = 0.25f;
// The drag keeps at least this far to the side the archer aims away from.
inline constexpr float kMinSideDrag = 30;
// World units the bow arm's aiming target and the drawing hand move per canvas unit of draw.
inline constexpr float kAimReach = 0.1f;
inline constexpr float kHandPull = 0.005f;
// The nocked arrow's root sits this far ahead of its nock.
inline constexpr float kNockBehindRoot = 0.9f;
// Seconds the shot gauge takes to fill again after a shot.
inline constexpr float kGaugeRefillSeconds = 1;

// A drag as a draw: the direction the drag points (the bow turns the other way) and its
// length, 1 to kFullDraw.
struct Draw {
    engine::Vec3 dir{};
    float length = 0;
};

// The draw of a drag from the touch-origin marker to the touch-drag marker (canvas units).
// `aimsLeft` is true for an archer that shoots toward -x: its drag is kept to the +x side.
[[nodiscard]] Draw drawOf(engine::Vec3 drag, bool aimsLeft);

// The parts of a rig a draw moves.
struct Arms {
    engine::GameObject* elbow = nullptr;           // the bow arm's elbow bone
    engine::GameObject* stringRest = nullptr;      // where the string sits on the bow at rest
    engine::GameObject* bowArmTarget = nullptr;    // the bow arm's IK target
    engine::GameObject* drawHandTarget = nullptr;  // the drawing hand's IK target
    engine::GameObject* nockHolder = nullptr;      // what holds the nocked arrow (bow hand)
    engine::GameObject* drawHand = nullptr;        // the drawing hand's grip on the string
};

// Turns the bow arm away from the drag and pulls the drawing hand back along it.
void pose(const Arms& arms, const Draw& draw);
// How far along its holder the nocked arrow sits for the current pose: back at the
// drawing hand.
[[nodiscard]] float nockSlide(const Arms& arms);

// Whether letting go shoots: the drag was shown, it is past the shortest draw and the
// gauge is full.
[[nodiscard]] bool releaseShoots(bool dragShown, float drawLength, bool gaugeFull);

// The force factor of a shot of `drawLength`; its sign is the archer's facing (x scale).
[[nodiscard]] float amplier(float drawLength, float facing);

// The push a shot gives a nocked `arrow` with force factor `amplier`: along the arrow's own
// axis (its drawn x axis points the way the archer faces), by the factor's size. It acts
// once, over the next physics step (the aiming dots predict the flight from it).
[[nodiscard]] engine::Vec2 launchForce(const engine::GameObject& arrow, float amplier);

// Lets a nocked arrow fly: off its holder, dynamic, pushed by launchForce.
void launch(engine::Rigidbody& body, float amplier);

}  // namespace shot
