#pragma once
// Hides its object a fixed time after each time it is shown: coin toasts, booster flashes.

#include "engine/Component.h"
#include "engine/Sequence.h"

class DelayDisable : public engine::Component {
  public:
    // Seconds of game time the object stays shown.
    float time = 3;

    void onEnable() override;
    void dump(nlohmann::json& out) const override;

  private:
    engine::Sequence coHide();
};
