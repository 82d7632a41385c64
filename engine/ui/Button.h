#pragma once
// A pressable control. A click is a pointer that went down on the button and came up over
// it again; the handlers on `onClick` run then, in the order they were connected. While
// held down over it the button looks pressed (darker and a little smaller); when not
// interactable it takes no clicks and looks greyed (colours drained, a little darker). The look is
// drawn through the object's UiRect (tint and visual scale), so the label and icon on it follow.

#include <cstdint>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
  public:
    Signal<> onClick;

    [[nodiscard]] bool interactable() const { return interactable_; }
    void setInteractable(bool on);

    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color disabledTint{0.9f, 0.9f, 0.9f, 1};
    float disabledSaturation = 0.1f;
    float pressedScale = 0.94f;

    // Held down and over the button.
    [[nodiscard]] bool isPressed() const { return held_ && inside_; }

    void onPointerEnter(const UiPointerEvent& e) override;
    void onPointerExit(const UiPointerEvent& e) override;
    void onPointerDown(const UiPointerEvent& e) override;
    void onPointerUp(const UiPointerEvent& e) override;
    void onPointerClick(const UiPointerEvent& e) override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void refreshLook();
    bool interactable_ = true;
    bool held_ = false;
    bool inside_ = false;
    int64_t pointer_ = 0;
};

}  // namespace engine
