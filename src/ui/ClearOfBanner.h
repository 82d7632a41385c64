#pragma once
// Keeps a control at the top of the screen (the settings gear, the coin counter) clear of
// the advertising banner: while the banner is shown the control sits `drop` canvas units
// lower, the banner's height, and goes back to its place when the banner goes.

#include "engine/Component.h"

class ClearOfBanner : public engine::Component {
  public:
    [[nodiscard]] std::string typeName() const override { return "ClearOfBanner"; }

    float drop = 112;  // canvas units

    void onEnable() override;
    void onUpdate() override;
    void dump(nlohmann::json& out) const override;

  private:
    void follow();
    float homeY_ = 0;
    bool homeKnown_ = false;
    bool lowered_ = false;
};
