#pragma once
// The rectangle of a UI element, in canvas units. The object's local position is where its
// pivot sits relative to the parent rect's pivot (so, directly under the canvas, it is the
// canvas position with the origin at the centre); its local rotation and scale turn and
// scale the rect about that pivot. Anchors pick points of the parent rect: a stretched axis
// (anchorMin != anchorMax) sizes the rect from the parent's size plus `sizeDelta`, and
// anchoredPosition() reads the pivot's offset from the anchor point.
//
// An object under a canvas without a UiRect counts as a zero-size point at its local
// position. The canvas root's rect is always the whole canvas.

#include <array>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

// An axis-aligned box.
struct UiBounds {
    Vec2 min;
    Vec2 max;
    [[nodiscard]] constexpr Vec2 size() const { return max - min; }
    [[nodiscard]] constexpr Vec2 centre() const { return (min + max) * 0.5f; }
    [[nodiscard]] constexpr bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    constexpr bool operator==(const UiBounds&) const = default;
};

// Anchor (and pivot) presets, as fractions of the parent rect.
struct UiAnchor {
    static constexpr Vec2 Centre{0.5f, 0.5f};
    static constexpr Vec2 Top{0.5f, 1};
    static constexpr Vec2 Bottom{0.5f, 0};
    static constexpr Vec2 Left{0, 0.5f};
    static constexpr Vec2 Right{1, 0.5f};
    static constexpr Vec2 TopLeft{0, 1};
    static constexpr Vec2 TopRight{1, 1};
    static constexpr Vec2 BottomLeft{0, 0};
    static constexpr Vec2 BottomRight{1, 0};
};

class UiRect : public Component {
  public:
    Vec2 anchorMin = UiAnchor::Centre;
    Vec2 anchorMax = UiAnchor::Centre;
    Vec2 pivot = UiAnchor::Centre;  // 0..1 of the rect
    // Size beyond what the anchors span: the whole size when the anchors meet.
    Vec2 sizeDelta{100, 100};
    // Multiplies the alpha of everything drawn in this subtree (fades).
    float alpha = 1;
    // Multiplies the colour of everything drawn in this subtree (pressed and greyed looks).
    Color tint = Color::white();
    // Multiplies the saturation of the subtree's colours (0 = greys: a disabled button).
    float saturation = 1;
    // Extra scale about the pivot for drawing only: layout and hit tests ignore it.
    Vec2 visualScale{1, 1};

    // Actual size, from the parent's size and the anchors.
    [[nodiscard]] Vec2 size() const;
    // Sets sizeDelta so that size() becomes `size`.
    void setSize(Vec2 size);
    // The rect in the object's own space (origin at the pivot).
    [[nodiscard]] UiBounds rect() const;

    // The pivot's offset from the anchor point in the parent rect.
    [[nodiscard]] Vec2 anchoredPosition() const;
    // Moves the object so that anchoredPosition() becomes `p` (z is kept).
    void setAnchoredPosition(Vec2 p);

    // Anchors and pivot at `anchor`, then size and anchored position: place(TopRight,
    // {-20, -20}, {120, 60}) puts the rect's top-right corner 20 units in from the
    // parent's top-right corner.
    void place(Vec2 anchor, Vec2 anchoredPos, Vec2 size);
    void place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotAt);
    // Fills the parent rect, inset by the given margins.
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Own space -> canvas units (the chain of local transforms up to the canvas root).
    [[nodiscard]] Affine2 canvasMatrix() const;
    // The rect's corners in canvas units: bottom-left, bottom-right, top-right, top-left.
    [[nodiscard]] std::array<Vec2, 4> canvasCorners() const;
    // The box around canvasCorners().
    [[nodiscard]] UiBounds canvasBounds() const;
    // A screen point (pixels, bottom-left origin) in this rect's own space.
    [[nodiscard]] Vec2 screenToLocal(Vec2 screen) const;
    [[nodiscard]] bool containsScreenPoint(Vec2 screen) const;
    // The canvas this rect lies on (nearest up the chain), or nullptr.
    [[nodiscard]] Canvas* canvas() const;

    // ---- for any object under a canvas, with or without a UiRect ----
    // The object's rect in its own space.
    [[nodiscard]] static UiBounds rectOf(const GameObject& obj);
    // The object's rect given its parent's rect.
    [[nodiscard]] static UiBounds rectIn(const GameObject& obj, const UiBounds& parentRect);
    // Own space -> canvas units.
    [[nodiscard]] static Affine2 canvasMatrixOf(const GameObject& obj);
    // The object's local transform (position, rotation, scale) as a matrix.
    [[nodiscard]] static Affine2 localMatrixOf(const GameObject& obj);

  private:
    [[nodiscard]] UiBounds parentRect() const;
    [[nodiscard]] Vec2 anchorPointIn(const UiBounds& parentRect) const;
};

// The UiRect of `obj`, added with its defaults when missing.
UiRect& uiRect(GameObject& obj);

}  // namespace engine
