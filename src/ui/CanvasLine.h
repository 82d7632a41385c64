#pragma once
// Draws the line renderer of its own object on the UI canvas: the touch pad's drag line
// lives on the touch-drag marker, whose points are canvas positions, so the canvas draws
// it (under the marker's own pictures) instead of the world cameras. A band that narrows
// from the first point to the last, over a darker edge.

#include "engine/Color.h"
#include "engine/ui/UiGraphic.h"

namespace engine {
class LineRenderer;
}

class CanvasLine : public engine::UiGraphic {
  public:
    CanvasLine() { raycastTarget = false; }

    // Canvas units at the first and the last point.
    float startWidth = 14;
    float endWidth = 6;
    engine::Color edgeColor{0.14f, 0.2f, 0.3f, 0.35f};
    float edgeWidth = 3;

    void drawUi(engine::RenderContext& ctx, const engine::UiDrawInfo& info) override;
};
