#pragma once
// One bow's button in the shop: its price and video count while for sale, its equip and
// upgrade controls once owned, and the equipped mark. Children the code switches by
// position: 8 the owned area, 9 the for-sale area, 10 the equipped mark.

#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "services/ResultAds.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

struct BowInfo;

class ButtonBow : public engine::Component {
  public:
    static constexpr int kOwnedChild = 8;
    static constexpr int kForSaleChild = 9;
    static constexpr int kEquippedChild = 10;
    static constexpr int kLookedChild = 11;  // the frame of the card whose bow is shown
    static constexpr const char* kNoCoinsToBuy = "you have not enough coins!";
    static constexpr const char* kNoCoinsToUpgrade = "you have not enought coins";

    int indexBow = 0;
    BowInfo* bowInfo = nullptr;  // the bow's record in the bow asset, changed in place
    engine::Text* textPrice = nullptr;
    engine::Text* textVideoWatched = nullptr;  // "watched/needed"
    // Coins for the next upgrade, by upgrades done (the sixth is never reached).
    static constexpr std::array<int, 6> kUpgradePrices{100, 750, 1000, 1200, 1500, 2000};
    std::array<int, 6> priceUpgrade = kUpgradePrices;
    // The next upgrade's price, or "MAX".
    engine::Text* textUpgradePrice = nullptr;
    // The for-sale area's two controls: the video one shows only for a bow that videos
    // unlock, and the buy one then moves aside for it.
    engine::GameObject* btnBuy = nullptr;
    engine::GameObject* btnVideo = nullptr;
    float buyBesideVideoX = -46;

    // Binds the button to bow `index` and record `bi` (a negative index or no record keeps
    // the current ones), then redraws.
    void SetUp(int index, BowInfo* bi);
    void UpdateInfoEquip(bool flag);
    void clickEquip();
    void clickBuy();
    void clickUpgrade();
    void clickWatchVideo();
    void callbackRewardAds(ResultAds result);

    [[nodiscard]] std::string typeName() const override { return "ButtonBow"; }
    void dump(nlohmann::json& out) const override;

  private:
    void redraw();
};
