#pragma once
// Shows a wheel (its child 0) and spins it by itself a second later, with no cooldown.

#include "engine/Component.h"
#include "engine/Sequence.h"

class DelayEnableSpin : public engine::Component {
  public:
    void showSpinCircle();

    [[nodiscard]] std::string typeName() const override { return "DelayEnableSpin"; }

  private:
    engine::Sequence coSpin();
};
