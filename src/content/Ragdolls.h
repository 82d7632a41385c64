#pragma once
// The ragdolls of the shared archer rig: the root stands for an archer's child 0 and
// mirrors it node for node (torso on child 0, the head, under it, marking the skull's
// place; arms, legs, each part's "sprite" child and the bow in the bow hand), each part a
// dynamic body pinned to its parent part by a hinge with limits, the hinges off until the
// death copies the archer's pose onto the ragdoll. One template per facing: a mirrored
// archer's limbs bend the other way round in the world.

namespace engine {
struct Template;
}

namespace content {

// An enemy's remains (DelayAndDestroyRD on the root): `mirrored` for an enemy whose x
// scale is negative (its prefabsRagoll2).
const engine::Template& enemyRagdollTemplate(bool mirrored);
// The player archer's ragdoll, dressed in the player's look: `mirrored` for its
// prefabsRagoll2.
const engine::Template& playerRagdollTemplate(bool mirrored);

// The ragdoll parts' share of the rig's mass, kg, and the hinge limits, degrees, for an
// archer facing +x (a mirrored one has them negated and swapped).
struct RagdollJointLimits {
    float lower;
    float upper;
};
inline constexpr RagdollJointLimits kKneeLimits{-110, 5};

}  // namespace content
