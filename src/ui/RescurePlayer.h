#pragma once
// The rescue offer (on its panel): a real-time countdown from 9 with a tick each second and
// a running light of stars; the watch-video button revives the archer for a rewarded
// video, the decline button (or the countdown running out) leads to the game-over screen.

#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "services/ResultAds.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class RescurePlayer : public engine::Component {  // "Rescure": rescue
  public:
    engine::Text* textTime = nullptr;
    // The stars of the running light; the first child of each is its lit state.
    std::vector<engine::GameObject*> arrStar;

    // Buttons.
    void watchVideo();
    void noThank();
    // The reward callback registered with AdManager.
    void callbackRewardAds(ResultAds resultAds);

    // Seconds of real time left, and the lit star.
    [[nodiscard]] float secondsLeft() const { return time_; }
    [[nodiscard]] int litStar() const { return count; }

    [[nodiscard]] std::string typeName() const override { return "RescurePlayer"; }
    void dump(nlohmann::json& out) const override;
    void onStart() override;

  private:
    engine::Sequence coCountDown();
    void lightStar(int index);

    float time_ = 9;  // "time" in the design: real seconds left on the countdown
    int count = 0;
};
