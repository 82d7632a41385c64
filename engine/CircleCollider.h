#pragma once
// A circle collider of `radius` in the object's space, centred on the offset. A
// non-uniform scale takes the larger of the two scale factors.

#include "engine/Collider.h"

namespace engine {

class CircleCollider : public Collider {
  public:
    CircleCollider() : Collider(Shape::Circle) {}
    explicit CircleCollider(float radius) : Collider(Shape::Circle), radius_(radius) {}

    [[nodiscard]] float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius;
        markShapeDirty();
    }

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
