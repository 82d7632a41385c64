#pragma once
// The archer rig's rest pose and bone paths, shared by the rig builder, the sprite sets and
// the animations. Root space, facing +x (a mirrored root faces -x); the root sits 2.0
// above the soles of the feet, at the neck.

#include "data/Layers.h"
#include "engine/Math.h"

namespace content::rig {

// Lengths, world units.
inline constexpr float kTorso = 0.95f;
inline constexpr float kUpperArm = 0.50f;
inline constexpr float kForearm = 0.47f;
inline constexpr float kHand = 0.07f;  // wrist to the middle of the grip
inline constexpr float kThigh = 0.55f;
inline constexpr float kShin = 0.50f;

// Where the feet stand below the root.
inline constexpr float kFeetBelowRoot = 2.0f;

// The pelvis, where the torso and the legs start, in the space of child 0 ("bone").
inline constexpr engine::Vec3 kPelvis{0, -0.92f, 0};
// Along the torso bone (it points up: x up the spine, y toward the back).
inline constexpr engine::Vec3 kNeckOnTorso{kTorso, 0, 0};
inline constexpr engine::Vec3 kBowShoulderOnTorso{0.78f, 0, 0};
inline constexpr engine::Vec3 kDrawShoulderOnTorso{0.90f, 0.04f, 0};
// The same points in root space.
inline constexpr engine::Vec2 kBowShoulder{0, -0.14f};
inline constexpr engine::Vec2 kDrawShoulder{-0.04f, -0.02f};

// Rest rotations (local, degrees). The torso leans a little into the shot; the feet stand
// a stride apart with soft knees.
inline constexpr float kTorsoRot = 88;
inline constexpr float kHeadRot = -88;
inline constexpr float kBowArmRot = -88;  // straight ahead
inline constexpr float kBackThighRot = -104;
inline constexpr float kBackShinRot = 8;
inline constexpr float kBackFootRot = 96;
inline constexpr float kFrontThighRot = -76;
inline constexpr float kFrontShinRot = -8;
inline constexpr float kFrontFootRot = 84;

// The grip of the bow, in the bow hand's space, and the string's rest point in the bow's.
inline constexpr engine::Vec3 kGripOnHand{kHand, 0, 0};
inline constexpr engine::Vec3 kStringRestOnBow{-0.22f, 0, 0};
// The player's arrow holders sit this far ahead of the grip, so that an arrow nocked at
// their origin rests with its nock on the string (its picture starts 0.9 behind).
inline constexpr float kPlayerHolderAhead = 0.68f;
inline constexpr float kPlayerArrowNockBehind = 0.9f;
// The enemy's arrow rests 0.3 ahead of its holder (at the grip); its nock is 0.52 behind.
inline constexpr float kEnemyArrowNockBehind = 0.52f;
// Arrows that can stick in one body part (each becomes its child) without its list of
// children growing during play: the room is made when the body is built.
inline constexpr size_t kRoomForStuckArrows = 4;
// Turn of the extra arrows of a triple shot either side of the main one, degrees.
inline constexpr float kTripleSpread = 5;

// Rest targets of the IK chains, root space.
inline constexpr engine::Vec2 kAimRest{5.0f, -0.14f};
inline constexpr engine::Vec2 kDrawHandRest{0.82f, -0.14f};

// Bone paths from the root, as the animations address them.
inline constexpr const char* kBone = "bone";
inline constexpr const char* kThan = "bone/than";
inline constexpr const char* kHead = "bone/than/head";
inline constexpr const char* kBackThigh = "bone/chanphai1";
inline constexpr const char* kBackShin = "bone/chanphai1/chanphai2";
inline constexpr const char* kBackFoot = "bone/chanphai1/chanphai2/chanphai3";
inline constexpr const char* kFrontThigh = "bone/chantrai1";
inline constexpr const char* kFrontShin = "bone/chantrai1/chantrai2";
inline constexpr const char* kFrontFoot = "bone/chantrai1/chantrai2/chantrai3";
inline constexpr const char* kBowHand = "bone/than/taytrai1/taytrai2/taytrai3";
// The player's IK targets (child 1 of the root).
inline constexpr const char* kPlayerAim = "ik/ik01";
inline constexpr const char* kPlayerDrawHand = "ik/ik00";
// The enemy's IK targets, inside the body hierarchy.
inline constexpr const char* kEnemyAim = "bone/ikDirection";
inline constexpr const char* kEnemyDrawHand = "bone/ikHandControl";

// Sorting orders of the archer's pictures (the sprite sets carry the body parts' own).
inline constexpr int kOrderPaddleGlow = 17;
inline constexpr int kOrderPaddle = 18;
inline constexpr int kOrderBow = 29;
inline constexpr int kOrderString = 30;
inline constexpr int kOrderArrow = 31;
inline constexpr int kOrderShield = 36;

// Physics layers of the archers' hittable parts: each collides only with the other
// side's arrows in flight, so an archer never shoots itself.
inline constexpr int kLayerPlayerBody = Layers::PlayerBody;
inline constexpr int kLayerEnemyBody = Layers::EnemyBody;
// The enemy's bow: the player's arrows fly through it to the head or body behind it.
inline constexpr int kLayerEnemyBow = Layers::Bow;

}  // namespace content::rig
