/*
 * Ages and extends the trail in lateUpdate, then turns it into triangles in render. New points go
 * on the back of points_ stamped with the current game time, so the list stays oldest first;
 * expiry, the size cap and the newest-first drawing rely on that order.
 */
#include "engine/TrailRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

Vec3 TrailRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::onEnable() {
    Renderer::onEnable();
    if (points_.capacity() == 0) points_.reserve(static_cast<size_t>(std::max(maxPoints, 1)));
}

void TrailRenderer::lateUpdate(float /*dt*/) {
    const double now = runtime().time().time();
    // The first point still young enough ends the expired run: with a lifetime of 0.5, one born at
    // 1.0 goes at 1.5.
    const auto expired = std::find_if(points_.begin(), points_.end(), [&](const Point& p) {
        return now - p.born < static_cast<double>(lifetime);
    });
    points_.erase(points_.begin(), expired);
    if (!emitting) return;
    const Vec3 here = gameObject().position();
    // Distance ignores z, so a move in depth alone drops no point.
    if (points_.empty() || distance(points_.back().position.xy(), here.xy()) >= minVertexDistance) {
        if (static_cast<int>(points_.size()) >= std::max(maxPoints, 1))
            points_.erase(points_.begin());
        points_.push_back({here, now});
    }
}

void TrailRenderer::render(RenderContext& ctx) {
    if (points_.empty()) return;
    const double now = runtime().time().time();
    // Keeps the division below away from zero when lifetime is zero or negative.
    const float life = std::max(lifetime, 1e-6f);
    strip_.clear();
    // Newest first: the head is the object itself while it emits.
    if (emitting) {
        strip_.push_back({gameObject().position().xy(), startWidth, startColor * material.color});
    }
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        const float t = clamp01(static_cast<float>(now - it->born) / life);
        strip_.push_back({it->position.xy(), lerp(startWidth, endWidth, t),
                          lerp(startColor, endColor, t) * material.color});
    }
    buildPolylineStrip(strip_, false, vertices_, indices_);
    ctx.blendMode = material.blend;
    ctx.drawTriangles(material.mainTexture, vertices_, indices_);
}

}  // namespace engine
