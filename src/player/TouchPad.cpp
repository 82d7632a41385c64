#include "player/TouchPad.h"

#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Runtime.h"
#include "ui/CanvasScript.h"

void TouchPad::onCreate() {
    Instance = this;
}

void TouchPad::onStart() {
    const CanvasScript* screen = CanvasScript::instance;
    if (screen && screen->p2) lineRenderP2 = screen->p2->getComponent<engine::LineRenderer>();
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

void TouchPad::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Vec3 TouchPad::screenToMarker(engine::Vec2 screen) const {
    // Halved in integer arithmetic: an odd width of 1081 puts the centre at 540.
    const engine::Vec2 centre{static_cast<float>(runtime().screenWidth() / 2),
                              static_cast<float>(runtime().screenHeight() / 2)};
    const engine::Vec2 offset = screen - centre;
    const CanvasScript* cs = CanvasScript::instance;
    const float sx = cs ? cs->sx : 1.0f;
    const float sy = cs ? cs->sy : 1.0f;
    return {offset.x * sx, offset.y * sy, 0};
}

void TouchPad::onPointerDown(const engine::UiPointerEvent& e) {
    touched = true;
    if (const CanvasScript* cs = CanvasScript::instance; cs && cs->p1) {
        cs->p1->setActive(true);
        cs->p1->setLocalPosition(screenToMarker(e.position));
    }
    actPointerDown.emit();
}

void TouchPad::onPointerDrag(const engine::UiPointerEvent& e) {
    if (!touched) return;
    const CanvasScript* cs = CanvasScript::instance;
    if (cs && cs->p2) {
        cs->p2->setLocalPosition(screenToMarker(e.position));
        cs->p2->setActive(true);
        if (lineRenderP2 && cs->p1) {
            lineRenderP2->setPosition(0, cs->p2->position());
            lineRenderP2->setPosition(1, cs->p1->position());
        }
    }
    actPointerDrag.emit();
}

void TouchPad::onPointerUp(const engine::UiPointerEvent& /*e*/) {
    touched = false;
    actPointerUp.emit();
}
