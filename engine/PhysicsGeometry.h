#pragma once
// Outline helpers for the polygon collider: the physics engine takes only convex pieces
// of a few vertices, so outlines are cleaned, oriented and split here.

#include <span>
#include <vector>

#include "engine/Math.h"

namespace engine {

// The signed area (positive for counter-clockwise outlines).
[[nodiscard]] float signedArea(std::span<const Vec2> outline);

// Convex hull, counter-clockwise, without collinear or repeated points.
[[nodiscard]] std::vector<Vec2> convexHull(std::span<const Vec2> points);
// The same into `hull`, with `work` for the sorted points: no allocation once both have
// grown to the sizes in use.
void convexHull(std::span<const Vec2> points, std::vector<Vec2>& hull, std::vector<Vec2>& work);

// Splits a simple outline (either winding) into convex counter-clockwise pieces of at
// most `maxVertices` points each. Repeated and collinear points are dropped first.
// Returns false when the outline crosses itself or has no area; `pieces` then holds its
// convex hull (split likewise), or nothing when even that has no area.
bool splitConvex(std::span<const Vec2> outline, size_t maxVertices,
                 std::vector<std::vector<Vec2>>& pieces);

}  // namespace engine
