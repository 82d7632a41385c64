#pragma once
// The archers: one rig for the player and every enemy (bones with fourteen body-part
// sprites, a bow with its string, arrow holders, IK chains, the shield), the twelve posed
// sprite sets, the arrows held in the hand, and the floating platform.
//
// The rig, as the game code addresses it (root space, facing +x at x scale +1, the root
// 2.0 above the soles):
//   child 0 "bone": the body hierarchy (torso "than" with the head "head" as its child 0,
//           the arms "taytrai1/2/3" (bow arm) and "tayphai1/2/3" (drawing arm), the legs
//           "chanphai1/2/3" (far) and "chantrai1/2/3" (near)); every part has its own
//           kinematic body and collider, and a "sprite" child with the Skin's renderer
//   player: child 1 "ik" (targets ik01 and ik00), child 2 "shield" (collider "PShield")
//   enemy:  child 1 "ikBow", child 2 "ikKhuutay", child 3 "shield" (collider "EShield")

#include <array>
#include <functional>
#include <vector>

#include "player/ShotRules.h"

namespace engine {
class Collider;
class GameObject;
class Scene;
struct Template;
}  // namespace engine

class LineBow;

namespace content {

// The parts of an archer's rig that its behaviour wires: the arms a draw moves, the bow,
// its string, the shield. The player's rig has all of `arms` and its triple-shot holders;
// the enemy's has the elbow, the IK targets, the holder of its own arrows and its aiming
// origin, but no string rest or drawing grip (its shot does not follow a drag).
struct ArcherRigParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* bow = nullptr;
    engine::GameObject* bowHand = nullptr;
    engine::GameObject* drawHand = nullptr;
    engine::GameObject* shield = nullptr;
    engine::GameObject* torso = nullptr;
    engine::GameObject* aimOrigin = nullptr;
    engine::Collider* bowCollider = nullptr;
    LineBow* lineBow = nullptr;
    shot::Arms arms;
    std::array<engine::GameObject*, 2> extraHolders{};
};

// The player's rig in the player's look (tag "Player") as a root of `scene`, with no
// behaviour: the campaign's archer is this with ArcherMan on it.
ArcherRigParts buildPlayerRig(engine::Scene& scene);
// The enemy's rig in sprite set `look` (tag "Enemy") as a root of `scene`; `behaviour`
// adds the component that drives it (the campaign's Enemy) before the look and the IK.
ArcherRigParts buildEnemyRig(engine::Scene& scene, int look,
                             const std::function<void(engine::GameObject& root)>& behaviour);

// The player's archer (tag "Player", ArcherMan on the root), as a root of `scene`.
engine::GameObject& buildPlayerArcher(engine::Scene& scene);
// The enemy archer (tag "Enemy", Enemy + Skin + Animator on the root).
const engine::Template& enemyTemplate();
// The twelve sprite sets, one per enemy type (set 9 also dresses the player), posed
// around the world origin and hidden, as roots of `scene`.
std::vector<engine::GameObject*> buildSkinSets(engine::Scene& scene);
// The body hierarchy of the rig (what an archer's child 0 holds: torso, head, arms, legs,
// each with a "sprite" child in `look`'s picture), built below `boneNode`. Ragdolls are
// made of it, so that they mirror the archers node for node.
void buildArcherBones(engine::Scene& scene, engine::GameObject& boneNode, int look);
// The platform under an archer that floats up and down.
const engine::Template& paddleTemplate();

// The arrows an archer holds ready: the player's (spawned from the pool; PlayerArrow.cpp)
// and the enemy's (EnemyArrow.cpp). A picture on child 0, a kinematic body and a thin
// collider at the
// point, on layer "Coin".
const engine::Template& playerArrowTemplate();
const engine::Template& enemyArrowTemplate();
// The enemy arrow's mass in flight, kg: the launch force of 40..59 (continuous, one 0.02 s
// physics step) makes 40 x 0.02 / m .. 59 x 0.02 / m units per second.
inline constexpr float kEnemyArrowMass = 0.095f;

}  // namespace content
