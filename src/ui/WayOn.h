#pragma once
// The game-over screen's way on: what the coins the player has can buy to make the next try
// go better. The next upgrade of the equipped bow when the coins pay for it (the button
// opens the shop on that bow), else a shield or a full health for the next try (bought
// here, coins and booster saved together), else a tip on aiming. Worked out each time the
// screen shows and again when the coins change under it (back from the shop).

#include <string>

#include "engine/Component.h"

struct DataBow;
struct GameSettings;
namespace engine {
class GameObject;
class Text;
}  // namespace engine

class WayOn : public engine::Component {
  public:
    enum class Offer { Upgrade, Booster, Tip };

    engine::GameObject* button = nullptr;        // shown for an upgrade or a booster
    engine::Text* caption = nullptr;             // what the button does
    engine::Text* price = nullptr;               // its coins
    engine::GameObject* tip = nullptr;           // shown when the coins buy nothing
    engine::Text* coinLine = nullptr;            // the screen's "Coin : N", kept true after a buy
    const DataBow* dataBow = nullptr;            // the bows, for the next upgrade's price
    const GameSettings* gameSettings = nullptr;  // the boosters' prices

    [[nodiscard]] Offer offer() const { return offer_; }
    [[nodiscard]] int offerPrice() const { return price_; }
    // The button's press: opens the shop, or buys the booster.
    void click();

    [[nodiscard]] std::string typeName() const override { return "WayOn"; }
    void onEnable() override;
    void onUpdate() override;
    void dump(nlohmann::json& out) const override;

    // Booster indices as the HUD counts them (CanvasScript's kBooster...).
    static constexpr int kShield = 1;
    static constexpr int kFullHealth = 3;

  private:
    void refresh();
    Offer offer_ = Offer::Tip;
    int price_ = 0;
    int booster_ = kShield;
    int shownCoins_ = -1;
};
