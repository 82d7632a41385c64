#pragma once
// Shows the archer's afterimage trail (the EffectShaddow on the same object) while the
// player's archer hops or runs between ramps, and hides it while the archer stands.

#include "engine/Component.h"

class EffectShaddow;

class AfterimageSwitch : public engine::Component {
  public:
    EffectShaddow* effect = nullptr;

    void onUpdate() override;
};
