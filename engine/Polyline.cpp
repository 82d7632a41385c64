/*
 * Builds the strip in three passes: near-duplicate points are filtered into a per-thread scratch
 * list, each remaining point gives one vertex on either side of the line, and each pair of
 * neighbouring points is joined by two triangles. The total length is measured before any vertex
 * is made, since u is the share of it covered so far.
 */
#include "engine/Polyline.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float kMinGap = 1e-4f;
constexpr float kMaxMitre = 4.0f;

Vec2 perp(Vec2 v) {
    return {-v.y, v.x};
}

}  // namespace

void buildPolylineStrip(std::span<const PolylinePoint> input, bool loop,
                        std::vector<Vertex>& vertices, std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    // Drop repeated points; they have no direction.
    thread_local std::vector<PolylinePoint> pts;
    pts.clear();
    for (const PolylinePoint& p : input) {
        if (pts.empty() || (p.position - pts.back().position).sqrLength() > kMinGap * kMinGap) {
            pts.push_back(p);
        }
    }
    // A loop may be given with its first point repeated at the end; the copy would make a closing
    // segment without direction.
    if (loop && pts.size() > 2 &&
        (pts.front().position - pts.back().position).sqrLength() <= kMinGap * kMinGap) {
        pts.pop_back();
    }
    const size_t n = pts.size();
    if (n < 2) return;
    // Two points cannot enclose anything, so they are drawn as an open line.
    loop = loop && n > 2;

    float total = 0;
    for (size_t i = 1; i < n; ++i) total += distance(pts[i].position, pts[i - 1].position);
    if (loop) total += distance(pts[0].position, pts[n - 1].position);
    float along = 0;

    // A loop visits its first point twice: the seam needs vertices with u = 0 and others with u =
    // 1.
    const size_t count = loop ? n + 1 : n;
    for (size_t k = 0; k < count; ++k) {
        const size_t i = k % n;
        const PolylinePoint& p = pts[i];
        if (k > 0) along += distance(p.position, pts[(k - 1) % n].position);
        const bool hasPrev = loop || i > 0;
        const bool hasNext = loop || i + 1 < n;
        Vec2 dirIn, dirOut;
        if (hasPrev) dirIn = (p.position - pts[(i + n - 1) % n].position).normalized();
        if (hasNext) dirOut = (pts[(i + 1) % n].position - p.position).normalized();
        Vec2 normal;
        float scale = 1;
        if (hasPrev && hasNext) {
            Vec2 tangent = (dirIn + dirOut).normalized();
            if (tangent.sqrLength() < 0.5f) tangent = dirIn;  // a full turn back
            normal = perp(tangent);
            // The dot product is the cosine of half the turn. A right-angle turn gives 0.707, so
            // the offset grows 1.41 times and the sides stay parallel to the segments; the floor
            // of 1/4 stops sharp turns from shooting out.
            scale = 1.0f / std::max(dot(normal, perp(dirIn)), 1.0f / kMaxMitre);
        } else {
            normal = perp(hasPrev ? dirIn : dirOut);
        }
        const Vec2 offset = normal * (p.width * 0.5f * scale);
        const float u = total > 0 ? along / total : 0;
        vertices.push_back({p.position + offset, p.color, {u, 0}});
        vertices.push_back({p.position - offset, p.color, {u, 1}});
    }
    for (size_t k = 0; k + 1 < count; ++k) {
        const int a = static_cast<int>(k * 2);
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

}  // namespace engine
