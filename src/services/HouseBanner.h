#pragma once
// The house banner: HouseAdPlayer's strip at the top of the screen.

#include "engine/Weak.h"
#include "services/AdBanner.h"

class HouseAdPlayer;

class HouseBanner : public AdBanner {
  public:
    explicit HouseBanner(HouseAdPlayer& player) : player_(&player) {}

    void showAtTop() override;
    void hide() override;
    [[nodiscard]] bool isShown() const override;

  private:
    engine::Weak<HouseAdPlayer> player_;
};
