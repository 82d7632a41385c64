#pragma once
// Two-bone IK for an arm (or leg): turns the upper bone and the lower bone so the end
// effector reaches the target, bending at the lower bone's origin (the elbow). Bone lengths
// are measured from the hierarchy at every solve, so animated scale is honoured. A target
// out of reach gets the arm stretched straight at it; one too close gets the arm folded as
// far as it goes; one on the shoulder leaves the arm's direction as it was.

#include "engine/IkSolver2D.h"

namespace engine {

class IkLimb2D : public IkSolver2D {
  public:
    // The chain: `lower` below `upper`, `effector` below `lower` (the hand, say).
    void setChain(GameObject* upper, GameObject* lower, GameObject* effector);
    // The chain made of the effector, its parent and its grandparent.
    void setEffector(GameObject* effector);

    [[nodiscard]] GameObject* upper() const { return upper_.get(); }
    [[nodiscard]] GameObject* lower() const { return lower_.get(); }
    [[nodiscard]] GameObject* effector() const { return effector_.get(); }

    // Which way the elbow bends. Unflipped, the elbow lies on the left of the line from the
    // shoulder to the target (counter-clockwise) as seen in the chain's parent space, so a
    // mirrored archer bends the mirrored way.
    bool flip = false;

    void solve() override;
    [[nodiscard]] GameObject* chainRoot() const override { return upper_.get(); }

  private:
    Weak<GameObject> upper_;
    Weak<GameObject> lower_;
    Weak<GameObject> effector_;
    bool warnedChain_ = false;
};

}  // namespace engine
