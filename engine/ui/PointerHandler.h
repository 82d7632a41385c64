#pragma once
// Pointer events from the UI. A component that also derives from PointerHandler receives
// the events of the topmost raycast target under the pointer when that target is its
// object or lies below it (the nearest such object up the chain gets them, and every
// handler on it). Hidden objects and disabled components receive nothing.
//
// For one pointer, in order: enter (when it comes over the object), down, drag (each move
// while held, to the object the pointer went down on, even when it has left it), up (to
// that same object), click (after the up, when the pointer was released over the object it
// went down on), exit (when it leaves the object, and after every up). The game gets its
// pointer input only through these handlers, so nothing arrives twice.

#include <cstdint>

#include "engine/Math.h"

namespace engine {

class GameObject;

struct UiPointerEvent {
    int64_t pointerId = 0;
    Vec2 position;              // screen pixels, bottom-left origin
    Vec2 canvasPosition;        // the same point in canvas units of the receiving object's canvas
    Vec2 delta;                 // screen pixels moved since this pointer's previous event
    Vec2 pressPosition;         // screen pixels where the pointer went down
    GameObject* hit = nullptr;  // the raycast target's object under the pointer now, if any
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerEnter(const UiPointerEvent& /*e*/) {}
    virtual void onPointerExit(const UiPointerEvent& /*e*/) {}
    virtual void onPointerDown(const UiPointerEvent& /*e*/) {}
    virtual void onPointerDrag(const UiPointerEvent& /*e*/) {}
    virtual void onPointerUp(const UiPointerEvent& /*e*/) {}
    virtual void onPointerClick(const UiPointerEvent& /*e*/) {}
};

}  // namespace engine
