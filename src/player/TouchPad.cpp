#include "player/TouchPad.h"

void TouchPad::onPointerDown(const engine::UiPointerEvent& /*e*/) {}
void TouchPad::onPointerDrag(const engine::UiPointerEvent& /*e*/) {}
void TouchPad::onPointerUp(const engine::UiPointerEvent& /*e*/) {}
void TouchPad::onCreate() {}
void TouchPad::onStart() {}
void TouchPad::onDestroy() {}
