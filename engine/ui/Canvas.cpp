/*
 * Scales, draws and hit-tests one tree of UI objects. Drawing and picking walk the tree with the
 * same layout rects but in opposite orders: render paints parents before children and earlier
 * siblings before later ones, while raycast tries the last painted first. render stores the
 * canvas-to-pixel matrix in toPixels_ before it descends, and drawTree relies on it at each level.
 * Rects, tint, alpha and saturation are handed down as arguments, so an object's look also shapes
 * its descendants.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// A screen 2560 pixels high with the default reference height gives 2. A reference height of zero
// or less falls back to one pixel per unit instead of dividing by it.
float Canvas::scaleFactor() const {
    const float h = static_cast<float>(runtime().screenHeight());
    return referenceHeight > 0 ? h / referenceHeight : 1.0f;
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(runtime().screenWidth()) / s,
            static_cast<float>(runtime().screenHeight()) / s};
}

UiBounds Canvas::rootRect() const {
    const Vec2 half = size() * 0.5f;
    return {-half, half};
}

// Both spaces have y up, so only origin and scale change: on a 1440 x 2560 screen at scale 2, the
// corner (1440, 2560) becomes (360, 640).
Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    const Vec2 half{static_cast<float>(runtime().screenWidth()) * 0.5f,
                    static_cast<float>(runtime().screenHeight()) * 0.5f};
    return (screen - half) / scaleFactor();
}

Vec2 Canvas::canvasToScreen(Vec2 canvas) const {
    const Vec2 half{static_cast<float>(runtime().screenWidth()) * 0.5f,
                    static_cast<float>(runtime().screenHeight()) * 0.5f};
    return canvas * scaleFactor() + half;
}

Affine2 Canvas::canvasToPixels() const {
    const float s = scaleFactor();
    Affine2 m;
    m.a = s;
    // Negative because SDL pixels count downwards: at scale 2 on a screen 2560 pixels high, canvas
    // y 640 maps to 640 * -2 + 1280 = 0, the top edge.
    m.d = -s;
    m.tx = static_cast<float>(runtime().screenWidth()) * 0.5f;
    m.ty = static_cast<float>(runtime().screenHeight()) * 0.5f;
    return m;
}

void Canvas::onCreate() {
    uiRect(gameObject());
    runtime().system<Graphics>().addDrawable(*this);
    runtime().system<UiSystem>().addCanvas(*this);
    registered_ = true;
}

void Canvas::onDestroy() {
    if (!registered_) return;
    if (auto* g = runtime().findSystem<Graphics>()) g->removeDrawable(*this);
    if (auto* ui = runtime().findSystem<UiSystem>()) ui->removeCanvas(*this);
    registered_ = false;
}

namespace {

Affine2 withVisualScale(const GameObject& obj, Affine2 m) {
    if (const UiRect* r = obj.getComponent<UiRect>()) {
        if (r->visualScale.x != 1 || r->visualScale.y != 1) {
            // Multiplied on the right, so the scale acts in the object's own space, about its
            // local origin, before the object is placed.
            m = m * Affine2::trs({}, 0, r->visualScale);
        }
    }
    return m;
}

}  // namespace

void Canvas::render(RenderContext& ctx) {
    toPixels_ = canvasToPixels();
    const UiBounds root = rootRect();
    GameObject& self = gameObject();
    const UiRect* r = self.getComponent<UiRect>();
    const Color tint = r ? r->tint.withAlpha(r->tint.a * r->alpha) : Color::white();
    const float saturation = r ? r->saturation : 1.0f;
    // The root's own graphics (a full-screen backdrop, say), then the tree.
    for (const auto& c : self.components()) {
        auto* g = dynamic_cast<UiGraphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        ctx.toPixels = toPixels_;
        g->drawUi(ctx, {root, tint, scaleFactor(), saturation, scaleFactor()});
    }
    for (size_t i = 0; i < self.childCount(); ++i) {
        drawTree(ctx, *self.child(i), Affine2{}, root, tint, saturation);
    }
}

void Canvas::drawTree(RenderContext& ctx, GameObject& obj, const Affine2& parentToCanvas,
                      const UiBounds& parentRect, const Color& parentTint, float parentSaturation) {
    // A nested canvas ends the walk because it registers as a drawable of its own and would
    // otherwise be drawn twice.
    if (!obj.activeInHierarchy() || obj.getComponent<Canvas>()) return;
    const UiBounds rect = UiRect::rectIn(obj, parentRect);
    const Affine2 toCanvas = parentToCanvas * UiRect::localMatrixOf(obj);
    const Affine2 drawToCanvas = withVisualScale(obj, toCanvas);
    Color tint = parentTint;
    float saturation = parentSaturation;
    if (const UiRect* r = obj.getComponent<UiRect>()) {
        tint = tint * r->tint;
        tint.a *= r->alpha;
        saturation *= r->saturation;
    }
    if (tint.a > 0) {
        const Affine2 toPx = toPixels_ * drawToCanvas;
        // The determinant is the area scale, so its root is a mean length scale; fabs drops the
        // sign left by the y flip. Canvas scale 2 with a visual scale of 0.94 gives 1.88.
        const float ppu = std::sqrt(std::fabs(toPx.determinant()));
        for (const auto& c : obj.components()) {
            auto* g = dynamic_cast<UiGraphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            ctx.toPixels = toPx;
            g->drawUi(ctx, {rect, tint, ppu, saturation, toPixels_.a});
        }
    }
    // Children keep the visual scale of their parent (a pressed button's label shrinks too).
    for (size_t i = 0; i < obj.childCount(); ++i) {
        drawTree(ctx, *obj.child(i), drawToCanvas, rect, tint, saturation);
    }
}

UiGraphic* Canvas::raycast(Vec2 screen) const {
    if (!isActiveAndEnabled()) return nullptr;
    const Vec2 p = screenToCanvas(screen);
    const UiBounds root = rootRect();
    GameObject& self = gameObject();
    // Later children are drawn on top, so they are tried first.
    for (size_t i = self.childCount(); i-- > 0;) {
        if (UiGraphic* g = raycastTree(*self.child(i), Affine2{}, root, p)) return g;
    }
    const auto& comps = self.components();
    for (size_t i = comps.size(); i-- > 0;) {
        auto* g = dynamic_cast<UiGraphic*>(comps[i].get());
        if (g && g->raycastTarget && g->isActiveAndEnabled() && root.contains(p)) return g;
    }
    return nullptr;
}

UiGraphic* Canvas::raycastTree(GameObject& obj, const Affine2& parentToCanvas,
                               const UiBounds& parentRect, Vec2 point) const {
    if (!obj.activeInHierarchy() || obj.getComponent<Canvas>()) return nullptr;
    const UiBounds rect = UiRect::rectIn(obj, parentRect);
    // Built without the visual scale, unlike in drawTree, so a button that shrinks while pressed
    // keeps its full hit area.
    const Affine2 toCanvas = parentToCanvas * UiRect::localMatrixOf(obj);
    // The parent's own rect is not checked first, so a child that reaches outside it can still be
    // hit.
    for (size_t i = obj.childCount(); i-- > 0;) {
        if (UiGraphic* g = raycastTree(*obj.child(i), toCanvas, rect, point)) return g;
    }
    const auto& comps = obj.components();
    bool tested = false;
    bool inside = false;
    for (size_t i = comps.size(); i-- > 0;) {
        auto* g = dynamic_cast<UiGraphic*>(comps[i].get());
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        // Graphics on one object share its rect, so the point is tested once, and only if there is
        // a target. A matrix collapsed to almost no area cannot be inverted usefully and counts as
        // a miss.
        if (!tested) {
            tested = true;
            const float det = toCanvas.determinant();
            inside =
                std::fabs(det) > 1e-12f && rect.contains(toCanvas.inverse().transformPoint(point));
        }
        if (inside) return g;
    }
    return nullptr;
}

}  // namespace engine
