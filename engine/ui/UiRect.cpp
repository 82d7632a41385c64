/*
 * Works out UI rectangles and matrices from anchors, pivots and the chain of parents. Sizes come
 * down from the canvas root through rectOf() and rectIn(), while positions, rotations and scales
 * live in the objects' transforms and are joined by canvasMatrixOf(). Nothing is cached, so each
 * query walks up the parents again. Setters that place the object compute its local position from
 * the parent rect at the time of the call.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// The pivot becomes the origin: a 100 x 40 box with pivot (0.5, 0) spans (-50, 0) to (50, 40).
UiBounds boxAtPivot(Vec2 size, Vec2 pivot) {
    const Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
    return {min, min + size};
}

}  // namespace

// Climbs until it meets a canvas. A chain with no canvas starts from an empty rect, so stretched
// axes are then left with sizeDelta alone.
UiBounds UiRect::rectOf(const GameObject& obj) {
    if (const Canvas* cv = obj.getComponent<Canvas>()) return cv->rootRect();
    const UiBounds parent = obj.parent() ? rectOf(*obj.parent()) : UiBounds{};
    return rectIn(obj, parent);
}

UiBounds UiRect::rectIn(const GameObject& obj, const UiBounds& parentRect) {
    if (const Canvas* cv = obj.getComponent<Canvas>()) return cv->rootRect();
    const UiRect* r = obj.getComponent<UiRect>();
    if (!r) return {};
    const Vec2 ps = parentRect.size();
    // In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -40 give 760; anchors that meet
    // give sizeDelta itself.
    const Vec2 size{r->sizeDelta.x + (r->anchorMax.x - r->anchorMin.x) * ps.x,
                    r->sizeDelta.y + (r->anchorMax.y - r->anchorMin.y) * ps.y};
    return boxAtPivot(size, r->pivot);
}

Affine2 UiRect::localMatrixOf(const GameObject& obj) {
    const Vec3 s = obj.localScale();
    Affine2 m = Affine2::trs(obj.localPosition(), obj.localRotation(), {s.x, s.y});
    // Depth is dropped, since canvas coordinates are flat.
    m.tz = 0;
    return m;
}

Affine2 UiRect::canvasMatrixOf(const GameObject& obj) {
    if (obj.getComponent<Canvas>() || !obj.parent()) return {};
    // The child's matrix is on the right, so it applies first. The canvas object's own transform
    // is left out of the chain.
    return canvasMatrixOf(*obj.parent()) * localMatrixOf(obj);
}

UiBounds UiRect::parentRect() const {
    const GameObject* p = gameObject().parent();
    return p ? rectOf(*p) : UiBounds{};
}

// The pivot picks the point between the two anchors: anchors 0 and 1 with pivot 0.25, in a parent
// from -400 to 400, give -200.
Vec2 UiRect::anchorPointIn(const UiBounds& pr) const {
    const Vec2 ps = pr.size();
    const Vec2 a{lerp(anchorMin.x, anchorMax.x, pivot.x), lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return {pr.min.x + a.x * ps.x, pr.min.y + a.y * ps.y};
}

Vec2 UiRect::size() const {
    return rect().size();
}

void UiRect::setSize(Vec2 s) {
    const Vec2 ps = parentRect().size();
    // The inverse of the sum in rectIn(): a width of 300 on an axis stretched over 800 stores
    // -500.
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * ps.x,
                 s.y - (anchorMax.y - anchorMin.y) * ps.y};
}

UiBounds UiRect::rect() const {
    return rectOf(gameObject());
}

Vec2 UiRect::anchoredPosition() const {
    return gameObject().localPosition().xy() - anchorPointIn(parentRect());
}

void UiRect::setAnchoredPosition(Vec2 p) {
    const Vec2 at = anchorPointIn(parentRect()) + p;
    gameObject().setLocalPosition({at.x, at.y, gameObject().localPosition().z});
}

void UiRect::place(Vec2 anchor, Vec2 anchoredPos, Vec2 s) {
    place(anchor, anchoredPos, s, anchor);
}

void UiRect::place(Vec2 anchor, Vec2 anchoredPos, Vec2 s, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = s;
    // Comes last because the anchor point is read from the anchors and pivot just set.
    setAnchoredPosition(anchoredPos);
}

void UiRect::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(bottom + top)};
    const UiBounds pr = parentRect();
    const Vec2 s = pr.size() + sizeDelta;
    const Vec2 minCorner = pr.min + Vec2{left, bottom};
    // The pivot itself stays as it was, and the position makes up for it. In a parent from -400 to
    // 400 with margins 10 and 30, the width is 760, the left edge -390, and a centred pivot lands
    // at -10.
    const Vec2 at{minCorner.x + pivot.x * s.x, minCorner.y + pivot.y * s.y};
    gameObject().setLocalPosition({at.x, at.y, gameObject().localPosition().z});
}

Affine2 UiRect::canvasMatrix() const {
    return canvasMatrixOf(gameObject());
}

std::array<Vec2, 4> UiRect::canvasCorners() const {
    const Affine2 m = canvasMatrix();
    const UiBounds r = rect();
    return {m.transformPoint(r.min), m.transformPoint(Vec2{r.max.x, r.min.y}),
            m.transformPoint(r.max), m.transformPoint(Vec2{r.min.x, r.max.y})};
}

UiBounds UiRect::canvasBounds() const {
    const auto c = canvasCorners();
    // Starts from a real corner; an empty box would wrongly pull the origin in.
    UiBounds b{c[0], c[0]};
    for (const Vec2& p : c) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

Canvas* UiRect::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

Vec2 UiRect::screenToLocal(Vec2 screen) const {
    const Canvas* cv = canvas();
    const Vec2 c = cv ? cv->screenToCanvas(screen) : screen;
    // Going back through the matrix lets containsScreenPoint() use a plain box test on turned or
    // scaled rects, edges included.
    return canvasMatrix().inverse().transformPoint(c);
}

bool UiRect::containsScreenPoint(Vec2 screen) const {
    return rect().contains(screenToLocal(screen));
}

UiRect& uiRect(GameObject& obj) {
    if (UiRect* r = obj.getComponent<UiRect>()) return *r;
    return obj.addComponent<UiRect>();
}

}  // namespace engine
