#pragma once
// The pose of a dying archer onto its ragdoll: node for node, as far as both trees go, each
// node's local position, rotation, scale and picture, with its hinge switched on.

namespace engine {
class GameObject;
}

namespace pose {

// The node `to` takes the pose and picture of `from`; its hinge, if any, goes on.
void copyNode(const engine::GameObject& from, engine::GameObject& to);
// copyNode over both trees, child i onto child i, where both have one.
void copyTree(const engine::GameObject& from, engine::GameObject& to);

}  // namespace pose
