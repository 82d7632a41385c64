// The game's own stand-in for the ad networks, behind AdManager as the app has it: the
// house video on real time with its countdown and skip button, the music ducked while it
// plays, the banner strip, and each --ads mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/HouseAds.h"
#include "content/SoundPlayer.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "services/AdBanner.h"
#include "services/AdInterstitial.h"
#include "services/AdManager.h"
#include "services/HouseAdPlayer.h"
#include "services/SoundManager.h"

namespace {

constexpr float kStep = 0.05f;  // real seconds per test frame

engine::RuntimeConfig tinyScreen() {
    engine::RuntimeConfig c;
    c.screenWidth = 72;  // the layout is in canvas units; a small screen draws fast
    c.screenHeight = 128;
    return c;
}

class HouseAdPlayerTest : public ::testing::Test {
  protected:
    void start(AdsMode mode) {
        rt.registerScene("First", [](engine::Scene& s) {
            content::ensureSoundPlayer(s.runtime());
            content::ensureAdManager(s);
        });
        rt.loadSceneNow("First");
        player().mode = mode;
        rt.frame(kStep);
        ads().setCallBackRewardAds([this](ResultAds r) { paid.push_back(r); });
    }
    AdManager& ads() { return *AdManager::Instance; }
    HouseAdPlayer& player() { return *HouseAdPlayer::instance; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kStep);
    }
    // Frames until `seconds` of real time have passed since the call.
    void run(float seconds) { frames(static_cast<int>(seconds / kStep + 0.5f)); }
    [[nodiscard]] std::string countdown() { return player().textCountdown->text(); }
    [[nodiscard]] bool skipShown() { return player().btnSkip->activeInHierarchy(); }

    std::vector<ResultAds> paid;
    engine::Runtime rt{tinyScreen()};
};

TEST_F(HouseAdPlayerTest, AVideoCountsDownOnRealTimeOffersSkipAfterTwoSecondsAndPaysAtTheEnd) {
    start(AdsMode::Finished);
    rt.time().setTimeScale(0);  // the rescue offer pauses the game; the video still runs
    engine::AudioSource& music = *SoundManager::instance->musicChannel();
    const float volume = music.volume();

    ads().showRewardAds();
    ASSERT_TRUE(player().videoPlaying());
    EXPECT_TRUE(player().panelVideo->activeSelf());
    EXPECT_FLOAT_EQ(music.volume(), volume * player().duckTo);
    EXPECT_EQ(countdown(), "5");
    EXPECT_FALSE(skipShown());
    ads().showRewardAds();  // a second request while one plays is not a second video

    run(1.5f);
    EXPECT_EQ(countdown(), "4");
    EXPECT_FALSE(skipShown());
    player().clickSkip();  // not up yet: nothing
    EXPECT_TRUE(player().videoPlaying());
    run(0.6f);
    EXPECT_TRUE(skipShown());
    EXPECT_EQ(countdown(), "3");
    run(2.8f);
    EXPECT_TRUE(player().videoPlaying());
    EXPECT_TRUE(paid.empty());
    run(0.2f);
    EXPECT_FALSE(player().videoPlaying());
    EXPECT_FALSE(player().panelVideo->activeSelf());
    EXPECT_EQ(paid, std::vector<ResultAds>{ResultAds::AdsRewarded});
    EXPECT_FLOAT_EQ(music.volume(), volume);
}

TEST_F(HouseAdPlayerTest, EachModeEndsAVideoRequestItsOwnWay) {
    struct Case {
        AdsMode mode;
        bool plays;      // the overlay comes up
        float quietFor;  // real seconds with no answer yet
        float answerBy;  // real seconds by which the callback has heard
        ResultAds result;
    };
    const Case cases[] = {
        {AdsMode::Finished, true, 4.9f, 5.1f, ResultAds::AdsRewarded},
        {AdsMode::Skipped, true, 1.9f, 2.1f, ResultAds::AdsClosed},
        {AdsMode::Failed, false, 0, kStep, ResultAds::AdsFailedToLoad},  // the next frame
        {AdsMode::None, false, 0, kStep, ResultAds::AdsFailedToLoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(adsModeName(c.mode));
        paid.clear();
        if (!AdManager::Instance) start(c.mode);
        player().mode = c.mode;
        ads().showRewardAds();
        EXPECT_EQ(player().videoPlaying(), c.plays);
        EXPECT_TRUE(paid.empty());  // never inside the request
        run(c.quietFor);
        EXPECT_TRUE(paid.empty());
        run(c.answerBy - c.quietFor);
        EXPECT_EQ(paid, std::vector<ResultAds>{c.result});
        EXPECT_FALSE(player().videoPlaying());
    }
}

TEST_F(HouseAdPlayerTest, TheSkipButtonPaysNothing) {
    start(AdsMode::Finished);
    ads().showRewardAds();
    run(2.5f);
    ASSERT_TRUE(skipShown());
    player().clickSkip();
    EXPECT_FALSE(player().videoPlaying());
    EXPECT_EQ(paid, std::vector<ResultAds>{ResultAds::AdsClosed});
    run(4);
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(HouseAdPlayerTest, TheInterstitialArrivesAFrameLaterPlaysOnceAndPaysOnlyWhenWatched) {
    // Every request is answered once: paid when watched to the end, closed when skipped,
    // failed when no ad can come.
    struct Case {
        AdsMode mode;
        bool skip;  // the player presses skip once it is up
        std::vector<ResultAds> paid;
    };
    const Case cases[] = {
        {AdsMode::Finished, false, {ResultAds::AdsRewarded}},
        {AdsMode::Finished, true, {ResultAds::AdsClosed}},
        {AdsMode::Skipped, false, {ResultAds::AdsClosed}},
        {AdsMode::Failed, false, {ResultAds::AdsFailedToLoad}},
        {AdsMode::None, false, {ResultAds::AdsFailedToLoad}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(adsModeName(c.mode)) + (c.skip ? " skip" : ""));
        paid.clear();
        if (!AdManager::Instance) start(c.mode);
        player().mode = c.mode;
        ads().showAdsReward();
        ads().showAdsReward();  // twice: still one ad
        EXPECT_FALSE(player().videoPlaying());
        frames(1);
        const bool arrives = c.mode == AdsMode::Finished || c.mode == AdsMode::Skipped;
        EXPECT_EQ(player().videoPlaying(), arrives);
        if (c.skip) {
            run(2.2f);
            player().clickSkip();
        }
        run(6);
        EXPECT_EQ(paid, c.paid);
        EXPECT_FALSE(ads().interstitialAds->isReady());
    }
}

TEST_F(HouseAdPlayerTest, TheBannerWaitsToBeAskedForAndFollowsShowAndHide) {
    start(AdsMode::None);  // the house banner does not depend on the video inventory
    EXPECT_FALSE(player().bannerStrip->activeSelf());
    ads().showBanner();
    EXPECT_TRUE(player().bannerStrip->activeSelf());
    ads().hideBanner();
    frames(3);
    EXPECT_FALSE(player().bannerStrip->activeSelf());
    ads().showBanner();
    EXPECT_TRUE(player().bannerStrip->activeSelf());
    ads().banner->hide();
    EXPECT_FALSE(player().bannerStrip->activeSelf());
}

}  // namespace
