#pragma once
// The free-spin screen: one free spin of its wheel, then a cooldown of 600 seconds shown as
// a countdown, which a rewarded video can skip. The cooldown survives app restarts through
// the store ("spined", "lasttimespin").

#include <string>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "services/ResultAds.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class SpinLucky;

class CountDownSpin : public engine::Component {
  public:
    bool spined = false;             // the free spin is used and the cooldown runs
    int timeCircleForNewSpin = 600;  // cooldown, seconds; set again each time it is shown
    engine::Text* textCountDown = nullptr;
    engine::GameObject* btnSpin = nullptr;
    engine::GameObject* hand = nullptr;  // a pointing hand inviting the spin
    engine::DateTime lastTime;           // when the free spin was used
    SpinLucky* spinLucky = nullptr;

    void clickSpin();
    void clickWatchAds();
    void clickBack();
    void callbackRewardAds(ResultAds result);

    // hh:mm:ss of `r` seconds, each part with a leading "0" below 10.
    [[nodiscard]] static std::string formatCountDown(int r);

    [[nodiscard]] std::string typeName() const override { return "CountDownSpin"; }
    void dump(nlohmann::json& out) const override;
    void onEnable() override;
    void onUpdate() override;

  private:
    [[nodiscard]] bool wheelTurning() const;
    [[nodiscard]] int secondsSinceSpin() const;
    // A saved spin later than now (the clock was put back) counts as now, and is saved so.
    void settleFutureSpin();
    void showSpinAvailable();
    void endCooldown();
};
