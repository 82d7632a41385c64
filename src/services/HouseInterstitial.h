#pragma once
// The house rewarded interstitial: an ad "arrives" one frame after it is asked for and
// plays as HouseAdPlayer's video; watched to the end it reports the video completed.
// In the failed and none modes no ad ever arrives, and it says so a frame later; a video
// skipped or closed early reports itself closed. Make it with std::make_shared.

#include <memory>

#include "engine/Weak.h"
#include "services/AdInterstitial.h"

class HouseAdPlayer;

class HouseInterstitial : public AdInterstitial,
                          public std::enable_shared_from_this<HouseInterstitial> {
  public:
    explicit HouseInterstitial(HouseAdPlayer& player) : player_(&player) {}

    void load(AdType type) override;
    [[nodiscard]] bool isReady() const override { return ready_; }
    void show() override;

  private:
    engine::Weak<HouseAdPlayer> player_;
    bool loading_ = false;
    bool ready_ = false;
};
