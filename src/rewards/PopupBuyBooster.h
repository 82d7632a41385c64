#pragma once
// The booster purchase popup: sells one booster for coins, a chosen number at a time, and
// offers free coins for a rewarded video once per cooldown. A booster button opens it when
// none of its booster is left. The game is paused and the top banner shown while it is up;
// the cooldown outlives the popup and the app through the store ("watched",
// "lasttimewatchads"). The cooldown starts when a video has paid: a video that failed, was
// skipped or never came costs no wait (the button is only held while the video is asked for).

#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "services/ResultAds.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class PopupBuyBooster : public engine::Component {
  public:
    static constexpr int kFreeCoins = 100;  // coins a free-coin video pays
    static constexpr const char* kNotEnoughCoins = "You have not enounght coins !";
    static constexpr const char* kInvitation = "Watch Video to get more coins";

    int timeCircleForNewSpin = 300;  // seconds between two free-coin videos
    int value = 1;                   // quantity chosen, at least 1
    int index = 0;  // booster on sale: 0 triple arrow, 1 shield, 2 fire arrows, 3 full health
    std::vector<int> price;                 // coins for one of each booster, by index
    std::vector<engine::GameObject*> img;   // one picture per booster, by index
    engine::Text* textValue = nullptr;      // shows value
    engine::Text* textPrice = nullptr;      // shows value x price[index]
    std::function<void(int)> act;           // what to do with a bought quantity
    engine::DateTime lastTime;              // when the last free-coin video paid
    bool watched = false;                   // that video's cooldown is running
    engine::Text* textCountDown = nullptr;  // the cooldown left, or the invitation
    engine::Button* btnWatchAds = nullptr;

    // Prepares the popup for booster `index`, whose purchases go to `act`; the caller then
    // shows it.
    void setup(int index, std::function<void(int)> act);
    void plus();
    void minus();
    // Pays value x price[index] and hands value to act, or shows the message box when the
    // balance is short.
    void buy();
    void watchvideo();
    void clickClose();
    // The free-coin video's outcome; one for every popup (it pays through the game screen
    // and starts the cooldown in the store, then on the live popup if one is up).
    static void callbackRewardAds(ResultAds result);
    // The popup shown now, if any: the one a video's outcome updates.
    static inline PopupBuyBooster* live = nullptr;

    // The largest quantity whose cost the coin balance can ever hold.
    [[nodiscard]] int maxValue() const;

    [[nodiscard]] std::string typeName() const override { return "PopupBuyBooster"; }
    void dump(nlohmann::json& out) const override;
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    [[nodiscard]] int unitPrice() const;
    [[nodiscard]] int secondsSinceVideo() const;
    // A saved video later than now (the clock was put back) counts as now, and is saved so.
    void settleFutureVideo();
    void refreshLabels();
    void endCooldown();
    void setWatchInteractable(bool on);
};
