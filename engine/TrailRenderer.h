#pragma once
// Leaves a fading ribbon behind its object: while it is shown and emitting it drops a
// point wherever the object has moved `minVertexDistance` from the last one, and each
// point lives `lifetime` game seconds. Width and colour go from the start values at the
// object (newest) to the end values at points about to expire, so the tail thins and
// fades. Points are in world space; hiding the trail keeps them (clear() drops them).

#include <vector>

#include "engine/Polyline.h"
#include "engine/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
  public:
    // Seconds of game time a point lives.
    float lifetime = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0);
    // World units the object must move before a new point is dropped.
    float minVertexDistance = 0.05f;
    // While false no new points are dropped; the old ones still expire.
    bool emitting = true;
    // At most this many points; the oldest go first.
    int maxPoints = 512;

    // Drops every point.
    void clear() { points_.clear(); }
    // Points alive now (not counting the object's own position).
    [[nodiscard]] int positionCount() const { return static_cast<int>(points_.size()); }
    [[nodiscard]] Vec3 getPosition(int index) const;

    void onEnable() override;
    void lateUpdate(float dt) override;
    void render(RenderContext& ctx) override;

  private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::vector<Point> points_;
    std::vector<PolylinePoint> strip_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
