#pragma once
// A full-screen interstitial of an advertising network. Loading takes a while: `onLoaded`
// fires once an ad has arrived, and `isReady` tells whether one is waiting to be shown.
// `onVideoCompleted` fires when a rewarded ad was watched to the end. An ad that never
// arrives fires `onFailedToLoad`; one closed before its end fires `onVideoClosed`, so the
// one who asked always hears how it went.

#include "engine/Signal.h"

// The kind of ad an interstitial is asked to load.
enum class AdType { Video, Rewarded };

class AdInterstitial {
  public:
    virtual ~AdInterstitial() = default;

    // Asks for an ad of `type`; `onLoaded` fires when it has arrived.
    virtual void load(AdType type) = 0;
    [[nodiscard]] virtual bool isReady() const = 0;
    // Shows the loaded ad (nothing when none is ready).
    virtual void show() = 0;

    engine::Signal<> onLoaded;
    engine::Signal<> onVideoCompleted;
    engine::Signal<> onFailedToLoad;
    engine::Signal<> onVideoClosed;
};
