#pragma once
// A polygon collider: an outline of points in the object's space (either winding), plus
// the offset. Concave outlines are split into convex pieces; the points can be replaced
// at run time (a generated ramp sets its lid this way). An outline that crosses itself
// falls back to its convex hull, with a warning.

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/Collider.h"

namespace engine {

class PolygonCollider : public Collider {
  public:
    // A 1 x 1 square until points are set.
    PolygonCollider();
    explicit PolygonCollider(std::span<const Vec2> points);
    PolygonCollider(std::initializer_list<Vec2> points);

    [[nodiscard]] const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::span<const Vec2> points);
    void setPoints(std::initializer_list<Vec2> points);

  private:
    std::vector<Vec2> points_;
};

}  // namespace engine
