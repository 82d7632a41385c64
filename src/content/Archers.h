#pragma once
// The archers: one rig for the player and every enemy (bones with fourteen body-part
// sprites, a bow with its string, arrow holders, IK chains, the shield), the twelve posed
// sprite sets, the arrows held in the hand, and the floating platform.

#include <vector>

namespace engine {
class GameObject;
class Scene;
struct Template;
}  // namespace engine

namespace content {

// The player's archer (tag "Player", ArcherMan on the root), as a root of `scene`.
engine::GameObject& buildPlayerArcher(engine::Scene& scene);
// The enemy archer (tag "Enemy", Enemy + Skin + Animator on the root).
const engine::Template& enemyTemplate();
// The twelve sprite sets, one per enemy type (set 9 also dresses the player), posed
// around the world origin and hidden, as roots of `scene`.
std::vector<engine::GameObject*> buildSkinSets(engine::Scene& scene);
// The platform under an archer that floats up and down.
const engine::Template& paddleTemplate();

}  // namespace content
