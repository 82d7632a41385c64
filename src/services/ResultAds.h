#pragma once
// The outcome of a rewarded-video request, handed to every reward callback. Receivers grant
// their reward on AdsRewarded and show their no-video feedback on AdsFailedToLoad and on
// AdsClosed (a video not watched to the end pays nothing and costs nothing); every
// other value is ignored.

enum class ResultAds {
    AdsLoaded,           // never produced
    AdsFailedToLoad,     // the video could not be shown
    AdsOpened,           // never produced
    AdsStarted,          // never produced
    AdsRewarded,         // watched to the end: pay the reward
    AdsClosed,           // skipped or closed early: pay nothing
    AdsLeftApplication,  // never produced
};

// "AdsRewarded" and so on, for logs and dumps.
const char* resultAdsName(ResultAds result);
