#pragma once
// An advertising network: the user's consent, banners and rewarded interstitials. A
// vendor's SDK or the game's own stand-in (HouseAdNetwork) sits behind it.

#include <cstdint>
#include <memory>
#include <string>

#include "services/AdBanner.h"
#include "services/AdInterstitial.h"

class AdNetworkService {
  public:
    virtual ~AdNetworkService() = default;

    // Records the user's consent of `kind`, stamped with UTC milliseconds since 1970.
    virtual void setUserConsent(const std::string& kind, bool granted, int64_t utcMillis) = 0;
    virtual std::shared_ptr<AdBanner> createBanner(const std::string& placement) = 0;
    virtual std::shared_ptr<AdInterstitial> createInterstitial(const std::string& placement) = 0;
};
