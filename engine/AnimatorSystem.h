#pragma once
// Runs every active and enabled Animator in the animation phase of the frame, in the
// order they were created.

#include <vector>

#include "engine/EngineSystem.h"

namespace engine {

class Animator;

class AnimatorSystem : public EngineSystem {
  public:
    using EngineSystem::EngineSystem;

    void add(Animator& animator);
    void remove(Animator& animator);
    void animate(float dt) override;

  private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
