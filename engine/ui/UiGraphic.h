#pragma once
// The base of everything a canvas draws (images, text labels). A graphic draws in its
// object's rect space; the canvas sets up the map from that space to pixels.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RenderContext;

// What the canvas hands a graphic when it draws it.
struct UiDrawInfo {
    UiBounds rect;          // the object's rect in its own space
    Color tint;             // subtree tint and alpha to multiply into every colour
    float pixelsPerUnit;    // screen pixels per unit of the object's own space
    float saturation = 1;   // subtree saturation: 0 draws colours as greys
    float canvasScale = 1;  // screen pixels per canvas unit (the canvas's scale factor)

    // A colour as this subtree draws it.
    [[nodiscard]] Color shade(const Color& c) const {
        Color out = c;
        if (saturation < 1) {
            const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            out = {lerp(grey, c.r, saturation), lerp(grey, c.g, saturation),
                   lerp(grey, c.b, saturation), c.a};
        }
        return out * tint;
    }
};

class UiGraphic : public Component {
  public:
    Color color = Color::white();
    // Takes pointer events (and stops them reaching what lies below).
    bool raycastTarget = true;

    // ctx.toPixels maps the object's own space to pixels while this runs.
    virtual void drawUi(RenderContext& ctx, const UiDrawInfo& info) = 0;
};

}  // namespace engine
