#pragma once
// A rectangle collider: `size` wide and high in the object's space, centred on the offset.

#include "engine/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    explicit BoxCollider(Vec2 size) : Collider(Shape::Box), size_(size) {}

    [[nodiscard]] Vec2 size() const { return size_; }
    void setSize(Vec2 size) {
        size_ = size;
        markShapeDirty();
    }

  private:
    Vec2 size_{1, 1};
};

}  // namespace engine
