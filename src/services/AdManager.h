#pragma once
// The game's one doorway to advertising: the reward callback, rewarded videos and the top
// banner. Until the advertising services are wired in nothing creates an instance, so
// Instance stays empty and callers skip it.

#include <functional>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "services/ResultAds.h"

class AdManager : public engine::Component {
  public:
    std::function<void(ResultAds)> actForRewardAds;
    static inline AdManager* Instance = nullptr;

    void setCallBackRewardAds(std::function<void(ResultAds)> act) {
        actForRewardAds = std::move(act);
    }
    // No advertising service yet: nothing is shown and no callback is made.
    void showRewardAds() {}
    void showAdsReward() {}
    void showBanner() {}
    void hideBanner() {}

    [[nodiscard]] std::string typeName() const override { return "AdManager"; }
};
