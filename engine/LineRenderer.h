#pragma once
// Draws a polyline through its points, in world space or in its object's local space
// (then the points move, turn and mirror with the object). Width and colour run from the
// start values at the first point to the end values at the last, by length along the
// line; widths are world units.

#include <span>
#include <vector>

#include "engine/Polyline.h"
#include "engine/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  public:
    // Points are world positions (true) or positions in this object's space (false).
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    [[nodiscard]] int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops points from the end.
    void setPositionCount(int count);
    // Out-of-range indices are ignored.
    void setPosition(int index, Vec3 position);
    [[nodiscard]] Vec3 getPosition(int index) const;
    void setPositions(std::span<const Vec3> positions);
    void setWidth(float width) { startWidth = endWidth = width; }
    void setColor(Color color) { startColor = endColor = color; }

    // The points in world space, as they would be drawn now.
    void worldPositions(std::vector<Vec2>& out) const;

    void render(RenderContext& ctx) override;

  private:
    std::vector<Vec3> positions_;
    std::vector<Vec2> world_;
    std::vector<PolylinePoint> points_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
