/*
 * Measures how far a point lies from the outline of simple shapes, negative inside. Capsules go
 * through the tapered one, and smoothUnion joins any two results. Adding to a result shrinks its
 * shape; subtracting grows it.
 */
#include "art/Sdf.h"

#include <algorithm>
#include <cmath>

namespace content::sdf {

using engine::Vec2;

float circle(Vec2 p, Vec2 c, float r) {
    return engine::distance(p, c) - r;
}

float box(Vec2 p, Vec2 c, Vec2 half, float radius) {
    // Shrinking the box by the radius and subtracting it at the end rounds the corners without
    // changing the size.
    const Vec2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.length() + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float taper(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float len2 = engine::dot(ba, ba);
    // The zero-length case falls back to a circle at a.
    const float h = len2 > 0 ? std::clamp(engine::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).length() - engine::lerp(ra, rb, h);
}

float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    return taper(p, a, b, r, r);
}

float ellipse(Vec2 p, Vec2 c, Vec2 r) {
    // Neither radius may be 0.
    const Vec2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
    return (q.length() - 1.0f) * std::min(r.x, r.y);
}

// Needs at least one point, and neighbouring points must differ.
float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = engine::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const float h = std::clamp(engine::dot(w, e) / engine::dot(e, e), 0.0f, 1.0f);
        const Vec2 b = w - e * h;
        d = std::min(d, engine::dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        // Each edge crossing flips the sign, so either winding works.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float smoothUnion(float a, float b, float k) {
    // k must not be 0. Equal distances give a - k/4.
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return engine::lerp(b, a, h) - k * h * (1 - h);
}

}  // namespace content::sdf
