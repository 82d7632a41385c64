/*
 * Tracks one pointer's press on a button and shows the state through the object's UiRect. Pointer
 * events and setInteractable update held_, inside_ and pointer_, then call refreshLook, which sets
 * the whole look anew from the current state.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Button::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Ends a press in progress, so its later pointer-up is ignored.
    if (!on) held_ = false;
    refreshLook();
}

void Button::onCreate() {
    refreshLook();
}
void Button::onEnable() {
    refreshLook();
}

void Button::onDisable() {
    held_ = false;
    inside_ = false;
    refreshLook();
}

void Button::onPointerEnter(const UiPointerEvent& e) {
    // During a press only the pointer that began it may change inside_; a second finger passing
    // over has no effect.
    if (held_ && e.pointerId != pointer_) return;
    inside_ = true;
    refreshLook();
}

void Button::onPointerExit(const UiPointerEvent& e) {
    if (held_ && e.pointerId != pointer_) return;
    inside_ = false;
    refreshLook();
}

void Button::onPointerDown(const UiPointerEvent& e) {
    // The first pointer down owns the press until it is released or cancelled.
    if (!interactable_ || held_) return;
    held_ = true;
    inside_ = true;
    pointer_ = e.pointerId;
    refreshLook();
}

void Button::onPointerUp(const UiPointerEvent& e) {
    if (!held_ || e.pointerId != pointer_) return;
    held_ = false;
    refreshLook();
}

void Button::onPointerClick(const UiPointerEvent& /*e*/) {
    if (interactable_ && isActiveAndEnabled()) onClick.emit();
}

void Button::refreshLook() {
    UiRect& r = uiRect(gameObject());
    // Only the disabled look changes saturation, so resetting it here covers the other two.
    r.saturation = 1;
    if (!interactable_) {
        r.tint = disabledTint;
        r.saturation = disabledSaturation;
        r.visualScale = {1, 1};
    } else if (isPressed()) {
        r.tint = pressedTint;
        r.visualScale = {pressedScale, pressedScale};
    } else {
        r.tint = Color::white();
        r.visualScale = {1, 1};
    }
}

}  // namespace engine
