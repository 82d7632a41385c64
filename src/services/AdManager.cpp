/*
 * Brings two ad sources, the video service and the ad network's interstitial, down to one reward
 * callback that hears a ResultAds. A service video ends in onVideoFinish, while an interstitial is
 * loaded, shown from its loaded signal and answered by its other signals; both paths end in
 * payReward. The services must be set before onCreate and onStart run, since that is where the
 * listeners are attached. A source that is absent is answered as a failed load at once, so the
 * asking screen is not left waiting.
 */
#include "services/AdManager.h"

#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Weak.h"
#include "services/AdBanner.h"
#include "services/AdInterstitial.h"
#include "services/AdNetworkService.h"
#include "services/RewardedVideoService.h"

const char* resultAdsName(ResultAds result) {
    switch (result) {
        case ResultAds::AdsLoaded:
            return "AdsLoaded";
        case ResultAds::AdsFailedToLoad:
            return "AdsFailedToLoad";
        case ResultAds::AdsOpened:
            return "AdsOpened";
        case ResultAds::AdsStarted:
            return "AdsStarted";
        case ResultAds::AdsRewarded:
            return "AdsRewarded";
        case ResultAds::AdsClosed:
            return "AdsClosed";
        case ResultAds::AdsLeftApplication:
            return "AdsLeftApplication";
    }
    // Reached only by a value outside the enum, such as a cast integer; with no default case, a
    // compiler can warn when a new enumerator is left out above.
    return "?";
}

int64_t AdManager::utcMillisNow() {
    using namespace std::chrono;
    // The cast drops the fraction of a millisecond: 1.9996 s after the epoch gives 1999.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void AdManager::onCreate() {
    time().targetFrameRate = kTargetFrameRate;
    Instance = this;
    if (videoService) {
        // The service keeps these handlers and may call them after this component is gone, so each
        // one holds a Weak and tests it first.
        const engine::Weak<AdManager> self(this);
        RewardedVideoListener listener;
        listener.onReady = [self](const std::string& p) {
            if (self) self->onVideoReady(p);
        };
        listener.onError = [self](const std::string& m) {
            if (self) self->onVideoError(m);
        };
        listener.onStart = [self](const std::string& p) {
            if (self) self->onVideoStart(p);
        };
        listener.onFinish = [self](const std::string& p, VideoResult r) {
            if (self) self->onVideoFinish(p, r);
        };
        // The listener goes in before initialize, so an event raised during initialization already
        // finds its handler.
        videoService->setListener(std::move(listener));
        videoService->initialize(gameId, testMode);
    }
    runtime().dontDestroyOnLoad(gameObject());
}

void AdManager::onStart() {
    if (!adNetwork) return;
    // Consent is recorded as refused, with the present time, before any banner or interstitial is
    // created.
    adNetwork->setUserConsent("pas", false, utcMillisNow());
    // Made hidden: the game's own screens show it where they want it (never over loading).
    banner = adNetwork->createBanner(placementId);
    interstitialAds = adNetwork->createInterstitial(myPlacementId);
    if (!interstitialAds) return;
    const engine::Weak<AdManager> self(this);
    // A loaded ad is shown at once: it was asked for by showAdsReward.
    interstitialAds->onLoaded.connect([self] {
        // The interstitial is a public shared pointer that can be reset after this connection was
        // made, so it is tested again here.
        if (self && self->interstitialAds) self->interstitialAds->show();
    });
    interstitialAds->onVideoCompleted.connect([self] {
        if (!self) return;
        LOG_DEBUG("Give the reward here");
        self->payReward(ResultAds::AdsRewarded);
    });
    // A video that does not come or does not finish is told too: the screen that asked
    // must say so and give back what it held for the video.
    interstitialAds->onFailedToLoad.connect([self] {
        if (self) self->payReward(ResultAds::AdsFailedToLoad);
    });
    interstitialAds->onVideoClosed.connect([self] {
        if (self) self->payReward(ResultAds::AdsClosed);
    });
}

void AdManager::onDestroy() {
    // A manager created later has already put itself in Instance; destroying the older one must
    // not wipe that out.
    if (Instance == this) Instance = nullptr;
}

// Replaces the previous callback. An empty function is accepted and makes payReward drop outcomes
// silently.
void AdManager::setCallBackRewardAds(std::function<void(ResultAds)> act) {
    actForRewardAds = std::move(act);
}

void AdManager::showRewardAds() {
    if (!videoService) {
        payReward(ResultAds::AdsFailedToLoad);  // no video can come: say so at once
        return;
    }
    videoService->show();
}

void AdManager::showAdsReward() {
    if (!interstitialAds) {
        payReward(ResultAds::AdsFailedToLoad);
        return;
    }
    // A house ad left waiting from an earlier request makes load return without firing onLoaded,
    // so the check below is what shows it. When nothing is waiting yet, the onLoaded handler shows
    // the ad later.
    interstitialAds->load(AdType::Rewarded);
    if (interstitialAds->isReady()) interstitialAds->show();
}

void AdManager::showBanner() {
    if (banner) banner->showAtTop();
}

void AdManager::hideBanner() {
    if (banner) banner->hide();
}

// These three events leave the callback alone; a service video's outcome is paid by onVideoFinish.
void AdManager::onVideoReady(const std::string& /*placement*/) {}
void AdManager::onVideoError(const std::string& /*message*/) {}
void AdManager::onVideoStart(const std::string& /*placement*/) {}

// Translates the service's result into the callback's terms: Skipped becomes AdsClosed, and only
// Finished becomes AdsRewarded, the result that earns the prize.
void AdManager::onVideoFinish(const std::string& /*placement*/, VideoResult result) {
    if (!actForRewardAds) return;
    switch (result) {
        case VideoResult::Failed:
            LOG_WARN("The ad did not finish due to an error.");
            payReward(ResultAds::AdsFailedToLoad);
            break;
        case VideoResult::Skipped:
            payReward(ResultAds::AdsClosed);
            break;
        case VideoResult::Finished:
            payReward(ResultAds::AdsRewarded);
            break;
    }
}

// The callback stays registered after the call, so a second outcome calls it again unless another
// has replaced it.
void AdManager::payReward(ResultAds result) const {
    if (!actForRewardAds) return;
    // A copy: the callback may register another one while it runs.
    const std::function<void(ResultAds)> act = actForRewardAds;
    act(result);
}

// A missing banner or interstitial is written as false, so the output has the same three keys with
// or without an ad network.
void AdManager::dump(nlohmann::json& out) const {
    out["hasCallback"] = static_cast<bool>(actForRewardAds);
    out["bannerShown"] = banner && banner->isShown();
    out["interstitialReady"] = interstitialAds && interstitialAds->isReady();
}
