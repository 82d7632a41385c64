/*
 * Turns pointer positions into a value from 0 to 1 and moves the fill and handle to match. Press
 * and drag both go through valueAt and then setValue, which stores, refreshes and notifies in that
 * order. Between press and release, pointer_ names the one pointer that is followed and
 * grabOffset_ keeps a grabbed handle from jumping.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Slider::setValue(float v) {
    v = clamp01(v);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (v == value_) return;
    value_ = v;
    refresh();
    onValueChanged.emit(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clamp01(v);
    refresh();
}

float Slider::valueAt(Vec2 screen) const {
    const UiRect& r = uiRect(gameObject());
    const UiBounds b = r.rect();
    const float w = b.size().x;
    if (w <= 0) return value_;
    const Vec2 local = r.screenToLocal(screen);
    // On a track from -100 to 100, a local x of 60 with a grab offset of 10 gives (60 - 10 + 100)
    // / 200 = 0.75.
    return clamp01((local.x - grabOffset_ - b.min.x) / w);
}

void Slider::onPointerDown(const UiPointerEvent& e) {
    if (!interactable || dragging_) return;
    dragging_ = true;
    pointer_ = e.pointerId;
    grabOffset_ = 0;
    GameObject* h = handle.get();
    if (h && h->activeInHierarchy()) {
        if (const UiRect* hr = h->getComponent<UiRect>();
            hr && hr->containsScreenPoint(e.position)) {
            // Grabbed by the handle: keep the offset instead of jumping.
            const UiRect& self = uiRect(gameObject());
            // Goes through canvas space because the handle's rect is in its own units, not the
            // slider's.
            const Vec2 handleCentre = self.canvasMatrix().inverse().transformPoint(
                hr->canvasMatrix().transformPoint(hr->rect().centre()));
            grabOffset_ = self.screenToLocal(e.position).x - handleCentre.x;
        }
    }
    setValue(valueAt(e.position));
}

void Slider::onPointerDrag(const UiPointerEvent& e) {
    if (!dragging_ || e.pointerId != pointer_ || !interactable) return;
    setValue(valueAt(e.position));
}

void Slider::onPointerUp(const UiPointerEvent& e) {
    if (e.pointerId == pointer_) dragging_ = false;
}

void Slider::onEnable() {
    // A drag cut short by disabling must not block the next press.
    dragging_ = false;
    refresh();
}

void Slider::refresh() {
    if (GameObject* f = fill.get()) {
        if (Image* img = f->getComponent<Image>()) {
            img->type = ImageType::Filled;
            img->fillAmount = value_;
        } else if (UiRect* fr = f->getComponent<UiRect>()) {
            // A child rect spanning the track from its left edge to the value.
            fr->anchorMin.x = 0;
            fr->anchorMax.x = value_;
            fr->pivot.x = 0;
            fr->sizeDelta.x = 0;
            const UiBounds b = uiRect(gameObject()).rect();
            f->setLocalPosition({b.min.x, f->localPosition().y, f->localPosition().z});
        }
    }
    if (GameObject* h = handle.get()) {
        const UiRect& self = uiRect(gameObject());
        const UiBounds b = self.rect();
        const Vec2 at{b.min.x + b.size().x * value_, b.centre().y};
        const Vec2 canvasAt = self.canvasMatrix().transformPoint(at);
        // The handle may sit under another parent than the slider, so the point goes through
        // canvas space into that parent's units.
        const Affine2 parentToCanvas =
            h->parent() ? UiRect::canvasMatrixOf(*h->parent()) : Affine2{};
        const Vec2 local = parentToCanvas.inverse().transformPoint(canvasAt);
        h->setLocalPosition({local.x, local.y, h->localPosition().z});
    }
}

}  // namespace engine
