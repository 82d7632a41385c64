#pragma once
// The archers' animation states, keyframed on the rig of ArcherRig.h: the player's
// "PrepareShoot", "idle", "run" and "pjump", the enemy's "eidle" and "etakedamage". Arms are
// posed through their IK targets, so the clips move the targets rather than the arm bones.

namespace engine {
class Animator;
}

namespace content {

// Adds the player's four states to `animator` (the archer's root).
void addPlayerAnimations(engine::Animator& animator);
// Adds the enemy's two states to `animator`.
void addEnemyAnimations(engine::Animator& animator);

}  // namespace content
