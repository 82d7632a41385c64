/*
 * Picks the point the bone carries and leaves the turning to aimBone.
 */
#include "engine/IkAim2D.h"

#include "engine/GameObject.h"

namespace engine {

void IkAim2D::setBone(GameObject* bone, GameObject* effector) {
    bone_ = bone;
    effector_ = effector;
    chainChanged();
}

void IkAim2D::solve() {
    GameObject* bone = bone_.get();
    const GameObject* tg = target();
    if (!bone || !tg) return;
    const GameObject* ef = effector_.get();
    // Going through world space lets any mirroring above act on (1, 0) as well.
    const Vec2 carried = ef ? ef->position().xy() : bone->transformPoint(Vec3{1, 0, 0}).xy();
    aimBone(*bone, carried, tg->position().xy(), weight);
}

}  // namespace engine
