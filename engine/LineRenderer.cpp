/*
 * Turns the stored points into a coloured strip each time it is drawn. The path runs from
 * positions_ to world_ (flattened to x and y), then to points_ with a width and colour each, then
 * to the vertices and indices handed to the context. These later lists are members refilled on
 * each render, so their storage is reused.
 */
#include "engine/LineRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

void LineRenderer::setPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::setPositions(std::span<const Vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

void LineRenderer::worldPositions(std::vector<Vec2>& out) const {
    out.clear();
    const Affine2& m = gameObject().localToWorld();
    for (const Vec3& p : positions_)
        out.push_back(useWorldSpace ? p.xy() : m.transformPoint(p.xy()));
}

void LineRenderer::render(RenderContext& ctx) {
    if (positions_.size() < 2) return;
    worldPositions(world_);
    float total = 0;
    for (size_t i = 1; i < world_.size(); ++i) total += distance(world_[i], world_[i - 1]);
    points_.clear();
    float along = 0;
    for (size_t i = 0; i < world_.size(); ++i) {
        if (i > 0) along += distance(world_[i], world_[i - 1]);
        // The point's share of the total length: points at distances 0, 1 and 4 get t = 0, 0.25
        // and 1. When all points coincide total is 0, and t stays 0 rather than dividing by zero.
        const float t = total > 0 ? along / total : 0;
        points_.push_back({world_[i], lerp(startWidth, endWidth, t),
                           lerp(startColor, endColor, t) * material.color});
    }
    buildPolylineStrip(points_, loop, vertices_, indices_);
    ctx.blendMode = material.blend;
    ctx.drawTriangles(material.mainTexture, vertices_, indices_);
}

}  // namespace engine
