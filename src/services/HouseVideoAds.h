#pragma once
// The rewarded-video service played by the game itself (HouseAdPlayer's video overlay).
// finished: the video plays; watched to the end it reports finished, the skip button
// reports skipped. skipped: the video closes itself at the skip point. failed and none:
// the next frame reports failed and nothing is shown. Make it with std::make_shared: the
// player's answers come back through a weak pointer to it.

#include <memory>
#include <string>

#include "engine/Weak.h"
#include "services/RewardedVideoService.h"

class HouseAdPlayer;

class HouseVideoAds : public RewardedVideoService,
                      public std::enable_shared_from_this<HouseVideoAds> {
  public:
    explicit HouseVideoAds(HouseAdPlayer& player, std::string placement = "duelrewardads");

    void initialize(const std::string& gameId, bool testMode) override;
    void setListener(RewardedVideoListener listener) override;
    void show() override;

    [[nodiscard]] const std::string& gameId() const { return gameId_; }
    [[nodiscard]] bool testMode() const { return testMode_; }
    [[nodiscard]] bool initialized() const { return initialized_; }

  private:
    void finish(VideoResult result);

    engine::Weak<HouseAdPlayer> player_;
    std::string placement_;
    RewardedVideoListener listener_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
};
