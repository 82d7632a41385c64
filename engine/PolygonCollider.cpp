/*
 * Keeps its own copy of the outline, so the caller's points need not outlive the call. Replacing
 * them only marks the shape dirty; the pieces are rebuilt from the new points when the physics
 * world next syncs its colliders.
 */
#include "engine/PolygonCollider.h"

namespace engine {

PolygonCollider::PolygonCollider()
    : Collider(Shape::Polygon),
      points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

PolygonCollider::PolygonCollider(std::span<const Vec2> points)
    : Collider(Shape::Polygon), points_(points.begin(), points.end()) {}

PolygonCollider::PolygonCollider(std::initializer_list<Vec2> points)
    : Collider(Shape::Polygon), points_(points) {}

void PolygonCollider::setPoints(std::span<const Vec2> points) {
    points_.assign(points.begin(), points.end());
    markShapeDirty();
}

void PolygonCollider::setPoints(std::initializer_list<Vec2> points) {
    points_.assign(points);
    markShapeDirty();
}

}  // namespace engine
