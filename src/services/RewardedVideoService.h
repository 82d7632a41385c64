#pragma once
// A rewarded-video service: initialised once with the game's identifier, tells its one
// listener how each show request ended. A vendor's SDK or the game's own stand-in
// (HouseVideoAds) sits behind it.

#include <string>

#include "services/RewardedVideoListener.h"

class RewardedVideoService {
  public:
    virtual ~RewardedVideoService() = default;

    // `gameId` is the game's identifier with the service; test mode shows test videos only.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // Replaces the listener.
    virtual void setListener(RewardedVideoListener listener) = 0;
    // Shows a rewarded video of the default placement; the listener hears how it ended.
    virtual void show() = 0;
};
