#pragma once
// Shows the advertising banner for as long as its object is shown.

#include "engine/Component.h"

class EnableDisableBanner : public engine::Component {
  public:
    [[nodiscard]] std::string typeName() const override { return "EnableDisableBanner"; }
    void onEnable() override;
    void onDisable() override;
};
