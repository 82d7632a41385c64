#pragma once
// The root of a UI tree. Lays out a reference canvas 1280 units high with its origin at
// the centre, scaled by screen height / 1280 (a 9:16 screen is 720 x 1280 units), draws
// its subtree in hierarchy order in the overlay pass (later siblings on top) and maps
// between canvas units and screen pixels (bottom-left origin, +y up).
//
// The canvas root's own transform is not used: its rect is the whole screen. Canvases do
// not nest: an object below a canvas that has a Canvas of its own is a separate canvas.

#include <vector>

#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiGraphic;

class Canvas : public Component, public Drawable {
  public:
    // Between canvases: higher draws on top and gets pointer events first; equal orders
    // go by creation (the later on top).
    void setSortingOrder(int order) { sortingOrder_ = order; }
    // Canvas units from the bottom to the top of the screen.
    float referenceHeight = 1280;

    // Screen pixels per canvas unit: screen height / referenceHeight.
    [[nodiscard]] float scaleFactor() const;
    // The canvas size in units (720 x 1280 on a 9:16 screen).
    [[nodiscard]] Vec2 size() const;
    // The whole canvas as a rect around the origin.
    [[nodiscard]] UiBounds rootRect() const;

    [[nodiscard]] Vec2 screenToCanvas(Vec2 screen) const;
    [[nodiscard]] Vec2 canvasToScreen(Vec2 canvas) const;
    // Canvas units -> SDL pixels (top-left origin, +y down), for drawing.
    [[nodiscard]] Affine2 canvasToPixels() const;

    // The topmost raycast target under a screen point, or nullptr.
    [[nodiscard]] UiGraphic* raycast(Vec2 screen) const;

    // Drawable
    void render(RenderContext& ctx) override;
    [[nodiscard]] bool visible() const override { return isActiveAndEnabled(); }
    [[nodiscard]] DrawPass drawPass() const override { return DrawPass::Overlay; }
    [[nodiscard]] int sortingOrder() const override { return sortingOrder_; }

    void onCreate() override;
    void onDestroy() override;

  private:
    void drawTree(RenderContext& ctx, GameObject& obj, const Affine2& parentToCanvas,
                  const UiBounds& parentRect, const Color& parentTint, float parentSaturation);
    UiGraphic* raycastTree(GameObject& obj, const Affine2& parentToCanvas,
                           const UiBounds& parentRect, Vec2 point) const;
    Affine2 toPixels_;
    int sortingOrder_ = 0;
    bool registered_ = false;
};

}  // namespace engine
