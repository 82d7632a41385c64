#pragma once
// The advertising network played by the game itself: the house banner and the house
// rewarded interstitial, both drawn by HouseAdPlayer. Remembers the consent it was given.

#include <cstdint>
#include <string>

#include "engine/Weak.h"
#include "services/AdNetworkService.h"

class HouseAdPlayer;

class HouseAdNetwork : public AdNetworkService {
  public:
    explicit HouseAdNetwork(HouseAdPlayer& player) : player_(&player) {}

    void setUserConsent(const std::string& kind, bool granted, int64_t utcMillis) override;
    std::shared_ptr<AdBanner> createBanner(const std::string& placement) override;
    std::shared_ptr<AdInterstitial> createInterstitial(const std::string& placement) override;

    struct Consent {
        std::string kind;
        bool granted = false;
        int64_t utcMillis = 0;
    };
    [[nodiscard]] const Consent& consent() const { return consent_; }

  private:
    engine::Weak<HouseAdPlayer> player_;
    Consent consent_;
};
