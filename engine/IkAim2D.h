#pragma once
// One-bone IK: turns a bone about its origin so that it points at the target: its
// effector (a point it carries, the hand on a forearm) if it has one, else its own +x axis
// as drawn (mirroring included).

#include "engine/IkSolver2D.h"

namespace engine {

class IkAim2D : public IkSolver2D {
  public:
    void setBone(GameObject* bone, GameObject* effector = nullptr);
    [[nodiscard]] GameObject* bone() const { return bone_.get(); }
    [[nodiscard]] GameObject* effector() const { return effector_.get(); }

    void solve() override;
    [[nodiscard]] GameObject* chainRoot() const override { return bone_.get(); }

  private:
    Weak<GameObject> bone_;
    Weak<GameObject> effector_;
};

}  // namespace engine
