#pragma once
// Turns a polyline into a triangle strip of a given width per point (mitred joins, the
// mitre capped at four half-widths), for line and trail renderers.

#include <span>
#include <vector>

#include "engine/Color.h"
#include "engine/Graphics.h"
#include "engine/Math.h"

namespace engine {

struct PolylinePoint {
    Vec2 position;
    float width = 0.1f;
    Color color;
};

// Appends the strip of `points` to `vertices` and `indices` (cleared first). Points closer
// than a ten-thousandth of a unit to the previous one are dropped; fewer than two points
// give nothing. u runs 0..1 along the line, v across it.
void buildPolylineStrip(std::span<const PolylinePoint> points, bool loop,
                        std::vector<Vertex>& vertices, std::vector<int>& indices);

}  // namespace engine
