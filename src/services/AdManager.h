#pragma once
// The game's one doorway to advertising. Drives a rewarded-video service and an advertising
// network (banner and rewarded interstitial), and hands every video's outcome to the reward
// callback registered last. Lives on an object kept across scene loads: one instance for
// the whole run of the app.
//
// Callers register their callback right before asking for a video:
//     AdManager::Instance->setCallBackRewardAds([self = engine::Weak<Popup>(this)](ResultAds r) {
//         if (self) self->callbackRewardAds(r);
//     });
//     AdManager::Instance->showRewardAds();
// The callback is never cleared, so a late event reaches whoever registered last: capture
// a Weak of yourself, never a bare `this`.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "services/ResultAds.h"
#include "services/RewardedVideoListener.h"

class AdBanner;
class AdInterstitial;
class AdNetworkService;
class RewardedVideoService;

class AdManager : public engine::Component {
  public:
    // Frames per second asked for once advertising is up (the frame cap keeps it).
    static constexpr int kTargetFrameRate = 120;

    std::function<void(ResultAds)> actForRewardAds;
    static inline AdManager* Instance = nullptr;
    std::string myPlacementId = "duelrewardads";
    std::string placementId = "duelbanner";
    std::shared_ptr<AdBanner> banner;
    std::shared_ptr<AdInterstitial> interstitialAds;

    // Set by whoever builds the object, before its creation hook runs.
    std::shared_ptr<RewardedVideoService> videoService;
    std::shared_ptr<AdNetworkService> adNetwork;
    std::string gameId;  // the rewarded-video service's identifier of this game
    bool testMode = true;

    void setCallBackRewardAds(std::function<void(ResultAds)> act);
    // A rewarded video from the video service.
    void showRewardAds();
    // A rewarded interstitial from the ad network: loads one and shows it once it is ready.
    void showAdsReward();
    void showBanner();
    void hideBanner();

    // Events of the video service.
    void onVideoReady(const std::string& placement);
    void onVideoError(const std::string& message);
    void onVideoStart(const std::string& placement);
    void onVideoFinish(const std::string& placement, VideoResult result);

    // UTC time as whole milliseconds since 1970-01-01 00:00.
    [[nodiscard]] static int64_t utcMillisNow();

    [[nodiscard]] std::string typeName() const override { return "AdManager"; }
    void dump(nlohmann::json& out) const override;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

  private:
    void payReward(ResultAds result) const;
};
