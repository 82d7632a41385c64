#include "player/TouchPad.h"

#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "ui/CanvasScript.h"

namespace {

// The UI canvas's width in canvas units: a screen pixel is this over the screen width.
constexpr float kCanvasWidth = 720;
constexpr float kCanvasHeight = 1280;

}  // namespace

void TouchPad::onCreate() {
    Instance = this;
}

void TouchPad::onStart() {
    if (engine::GameObject* marker = dragMarker()) {
        lineRenderP2 = marker->getComponent<engine::LineRenderer>();
    }
}

bool TouchPad::following() const {
    // Its finger may have come up while the pad was hidden, and the pad never heard of it.
    return runtime().system<engine::UiSystem>().isPointerDown(pointerId_);
}

engine::GameObject* TouchPad::originMarker() const {
    if (p1) return p1;
    const CanvasScript* cs = CanvasScript::instance;
    return cs ? cs->p1 : nullptr;
}

engine::GameObject* TouchPad::dragMarker() const {
    if (p2) return p2;
    const CanvasScript* cs = CanvasScript::instance;
    return cs ? cs->p2 : nullptr;
}

void TouchPad::onDisable() {
    if (!touched) return;
    // The finger is still down, but its release will never reach the listeners as a shot:
    // a later move or release of that finger finds `touched` false.
    touched = false;
    if (const CanvasScript* cs = CanvasScript::instance) {
        if (cs->p1) cs->p1->setActive(false);
        if (cs->p2) cs->p2->setActive(false);
    }
    actPointerCancel.emit();
}

// Cleared only if it still points here, so a newer pad that has taken over stays registered.
void TouchPad::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Vec3 TouchPad::screenToMarker(engine::Vec2 screen) const {
    // Halved in integer arithmetic: an odd width of 1081 puts the centre at 540.
    const engine::Vec2 centre{static_cast<float>(runtime().screenWidth() / 2),
                              static_cast<float>(runtime().screenHeight() / 2)};
    const engine::Vec2 offset = screen - centre;
    const CanvasScript* cs = CanvasScript::instance;
    const float sx = cs ? cs->sx : kCanvasWidth / static_cast<float>(runtime().screenWidth());
    const float sy = cs ? cs->sy : kCanvasHeight / static_cast<float>(runtime().screenHeight());
    return {offset.x * sx, offset.y * sy, 0};
}

void TouchPad::onPointerDown(const engine::UiPointerEvent& e) {
    if (touched && e.pointerId != pointerId_ && following()) return;
    touched = true;
    pointerId_ = e.pointerId;
    if (engine::GameObject* origin = originMarker()) {
        origin->setActive(true);
        origin->setLocalPosition(screenToMarker(e.position));
    }
    actPointerDown.emit();
}

void TouchPad::onPointerDrag(const engine::UiPointerEvent& e) {
    if (!touched || e.pointerId != pointerId_) return;
    engine::GameObject* origin = originMarker();
    if (engine::GameObject* drag = dragMarker()) {
        drag->setLocalPosition(screenToMarker(e.position));
        drag->setActive(true);
        if (lineRenderP2 && origin) {
            lineRenderP2->setPosition(0, drag->position());
            lineRenderP2->setPosition(1, origin->position());
        }
    }
    actPointerDrag.emit();
}

void TouchPad::onPointerUp(const engine::UiPointerEvent& e) {
    if (touched && e.pointerId != pointerId_ && following()) return;
    touched = false;
    actPointerUp.emit();
}
