/*
 * Hands out banners and interstitials that share one HouseAdPlayer, whatever placement is asked
 * for, and keeps the last consent it was given.
 */
#include "services/HouseAdNetwork.h"

#include <memory>

#include "services/HouseAdPlayer.h"
#include "services/HouseBanner.h"
#include "services/HouseInterstitial.h"

void HouseAdNetwork::setUserConsent(const std::string& kind, bool granted, int64_t utcMillis) {
    consent_ = {kind, granted, utcMillis};
}

std::shared_ptr<AdBanner> HouseAdNetwork::createBanner(const std::string& /*placement*/) {
    HouseAdPlayer* player = player_.get();
    // Null once the player is gone, so callers check the result, as AdManager::onStart does.
    return player ? std::make_shared<HouseBanner>(*player) : nullptr;
}

std::shared_ptr<AdInterstitial> HouseAdNetwork::createInterstitial(
    const std::string& /*placement*/) {
    HouseAdPlayer* player = player_.get();
    return player ? std::make_shared<HouseInterstitial>(*player) : nullptr;
}
