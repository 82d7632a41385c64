#pragma once
// The aiming surface: a full-screen UI element that turns a touch into the touch-origin
// and touch-drag markers, draws the line between them and tells its listeners.

#include <functional>

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class LineRenderer;
}

class TouchPad : public engine::Component, public engine::PointerHandler {
public:
    static inline TouchPad* Instance = nullptr;

    bool touched = false;
    engine::LineRenderer* lineRenderP2 = nullptr;
    engine::Signal<> actPointerDown;
    engine::Signal<> actPointerDrag;
    engine::Signal<> actPointerUp;

    void onPointerDown(const engine::UiPointerEvent& e) override;
    void onPointerDrag(const engine::UiPointerEvent& e) override;
    void onPointerUp(const engine::UiPointerEvent& e) override;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
};
