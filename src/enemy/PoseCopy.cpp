/*
 * Carries a pose from one object tree to another by recursion, parent before children. Values are
 * local, so each node lands correctly relative to its parent, and the root takes the source's
 * local placement too, which a caller may need to set again.
 */
#include "enemy/PoseCopy.h"

#include "engine/GameObject.h"
#include "engine/HingeJoint.h"
#include "engine/SpriteRenderer.h"

namespace pose {

void copyNode(const engine::GameObject& from, engine::GameObject& to) {
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    if (auto* hinge = to.getComponent<engine::HingeJoint>()) hinge->setEnabled(true);
    if (auto* picture = to.getComponent<engine::SpriteRenderer>()) {
        if (const auto* source = from.getComponent<engine::SpriteRenderer>()) {
            picture->sprite = source->sprite;
        }
    }
}

void copyTree(const engine::GameObject& from, engine::GameObject& to) {
    copyNode(from, to);
    // Children pair by index, so both trees need the same child order; surplus children on either
    // side are left alone.
    for (size_t i = 0; i < from.childCount() && i < to.childCount(); ++i) {
        const engine::GameObject* a = from.child(i);
        engine::GameObject* b = to.child(i);
        if (a && b) copyTree(*a, *b);
    }
}

}  // namespace pose
