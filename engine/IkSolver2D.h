#pragma once
// The base of the 2D IK solvers: a target object, a weight, and a solve that turns bones
// (their local rotations) so the chain's end reaches toward the target. Solvers run in the
// IK phase of every frame, after animation, so they override the animated pose; chains
// nearer the root of the hierarchy are solved first.
//
// Solving happens in the space of the chain's parent, so an archer mirrored by a negative
// x scale on an ancestor gets the mirrored pose, bend included.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {

class GameObject;
class IkSystem;

class IkSolver2D : public Component {
  public:
    ~IkSolver2D() override;

    [[nodiscard]] GameObject* target() const { return target_.get(); }
    void setTarget(GameObject* target) { target_ = target; }

    // 0 = the pose is left as animated, 1 = the solved pose; in between blends the angles.
    float weight = 1;

    // Turns the bones towards the target. The IK phase calls it; tests may too.
    virtual void solve() = 0;
    // The bone nearest the root that the solver turns (null when not set up).
    [[nodiscard]] virtual GameObject* chainRoot() const = 0;

    void onCreate() override;
    void onDestroy() override;

  protected:
    // Derived solvers call it when their bones change.
    void chainChanged();

    Weak<GameObject> target_;

  private:
    IkSystem* system_ = nullptr;
};

// Turns `bone` about its own origin so that the world point `childWorld` (something it
// carries) moves onto the line from the bone towards `desiredWorld`, by `weight` of the
// turn. Nothing happens when either point sits on the bone's origin.
void aimBone(GameObject& bone, Vec2 childWorld, Vec2 desiredWorld, float weight = 1);

}  // namespace engine
