#include "engine/AnimatorSystem.h"

#include <algorithm>

#include "engine/Animator.h"

namespace engine {

void AnimatorSystem::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
        animators_.push_back(&animator);
    }
}

void AnimatorSystem::remove(Animator& animator) {
    std::erase(animators_, &animator);
}

void AnimatorSystem::animate(float dt) {
    // An animator only writes transforms; nothing it does adds or removes animators.
    for (Animator* a : animators_) {
        if (a->isActiveAndEnabled()) a->evaluate(dt);
    }
}

}  // namespace engine
