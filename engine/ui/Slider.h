#pragma once
// A horizontal slider over its object's rect: value 0 at the left edge, 1 at the right. A
// press on the track jumps the value there, dragging follows the pointer (a press on the
// handle keeps the handle where it was grabbed). Every change runs `onValueChanged` with
// the new value. The fill (a Filled image, or else a child rect that spans the track from
// its left edge to the value) and the handle (its pivot on the value) are optional objects
// below it.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/Weak.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class GameObject;

class Slider : public Component, public PointerHandler {
  public:
    Signal<float> onValueChanged;

    [[nodiscard]] float value() const { return value_; }
    // Clamps to 0..1; runs the change handlers when the value changed.
    void setValue(float v);
    // Clamps and shows the value without running the handlers.
    void setValueWithoutNotify(float v);

    bool interactable = true;
    Weak<GameObject> fill;
    Weak<GameObject> handle;

    // The value a pointer at `screen` points to (grab offset of the current drag included).
    [[nodiscard]] float valueAt(Vec2 screen) const;

    void onPointerDown(const UiPointerEvent& e) override;
    void onPointerDrag(const UiPointerEvent& e) override;
    void onPointerUp(const UiPointerEvent& e) override;
    void onEnable() override;

    // Places the fill and handle for the current value.
    void refresh();

  private:
    float value_ = 0;
    float grabOffset_ = 0;  // own units between the pointer and the handle's centre
    bool dragging_ = false;
    int64_t pointer_ = 0;
};

}  // namespace engine
