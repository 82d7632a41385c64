// AdManager over recording services: what it asks of them at creation and before its first
// frame, and how every outcome reaches the reward callback registered last.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "services/AdBanner.h"
#include "services/AdInterstitial.h"
#include "services/AdManager.h"
#include "services/AdNetworkService.h"
#include "services/RewardedVideoService.h"

namespace {

// Plays the part of the video service. show() only counts the request, so no outcome exists until
// the test calls finish(); that lets a test put other calls between the request and its answer.
struct FakeVideo : RewardedVideoService {
    RewardedVideoListener listener;
    std::string gameId;
    bool testMode = false;
    int initCalls = 0;
    int shows = 0;
    void initialize(const std::string& id, bool test) override {
        gameId = id;
        testMode = test;
        ++initCalls;
    }
    void setListener(RewardedVideoListener l) override { listener = std::move(l); }
    void show() override { ++shows; }
    // Hands the outcome straight to the listener the manager registered, so the reward callback
    // has run by the time finish() returns. It needs that listener in place, which it is once
    // SetUp has returned.
    void finish(VideoResult r) { listener.onFinish("duelrewardads", r); }
};

struct FakeBanner : AdBanner {
    bool shown = false;
    int showCalls = 0;
    void showAtTop() override {
        shown = true;
        ++showCalls;
    }
    void hide() override { shown = false; }
    [[nodiscard]] bool isShown() const override { return shown; }
};

struct FakeInterstitial : AdInterstitial {
    bool readyAtOnce = false;  // an ad is cached: ready right after the load request
    bool ready = false;
    std::vector<AdType> loads;
    int shows = 0;
    void load(AdType type) override {
        loads.push_back(type);
        if (readyAtOnce) ready = true;
    }
    [[nodiscard]] bool isReady() const override { return ready; }
    // Showing uses the ad up: `ready` drops, and another show() without a new load returns at the
    // guard. `shows` therefore counts ads that really came up, not calls.
    void show() override {
        if (!ready) return;
        ready = false;
        ++shows;
    }
    // `ready` has to be set before the signal goes out, because the manager shows the ad from
    // inside its load handler. In the other order show() would return at its guard and `shows`
    // would stay 0.
    void arrive() {
        ready = true;
        onLoaded.emit();
    }
};

struct FakeNetwork : AdNetworkService {
    std::string consentKind;
    // Starts as true, the opposite of what the manager sends, so reading false later proves that
    // the consent call was made.
    bool consentGranted = true;
    int64_t consentMillis = 0;
    std::string bannerPlacement;
    // Made together with the network and handed out on request, so a test holds the very banner
    // and interstitial that the manager works with.
    std::shared_ptr<FakeBanner> banner = std::make_shared<FakeBanner>();
    std::shared_ptr<FakeInterstitial> interstitial = std::make_shared<FakeInterstitial>();
    void setUserConsent(const std::string& kind, bool granted, int64_t millis) override {
        consentKind = kind;
        consentGranted = granted;
        consentMillis = millis;
    }
    std::shared_ptr<AdBanner> createBanner(const std::string& placement) override {
        bannerPlacement = placement;
        return banner;
    }
    std::shared_ptr<AdInterstitial> createInterstitial(const std::string&) override {
        return interstitial;
    }
};

class AdManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.registerScene("First", [this](engine::Scene& s) {
            // Tests load "First" again, and this builder then runs a second time. Without the
            // check that load would add a second AdManager with its own initialize() call.
            if (AdManager::Instance) return;  // one for the whole run
            rt.lifecycle().beginBuild();
            auto& ads = s.createObject("AdManager").addComponent<AdManager>();
            // The fakes and the id are filled in before the build ends, since the manager passes
            // them on while it is being set up; the first test reads this same id back from the
            // video fake.
            ads.videoService = video;
            ads.adNetwork = network;
            ads.gameId = "1234567";
            rt.lifecycle().endBuild();
        });
        // Deliberately not 120, so the 120 that the first test reads can only have been set by the
        // manager.
        rt.time().targetFrameRate = 60;
        rt.loadSceneNow("First");
        rt.frame(1.0f / 60);
        ASSERT_NE(AdManager::Instance, nullptr);
    }
    AdManager& ads() { return *AdManager::Instance; }

    // A reward callback that writes down what it got, as screen `name`.
    std::function<void(ResultAds)> screen(const std::string& name) {
        // The callback holds `this` and writes into `paid`, so it must not be called after the
        // fixture is gone.
        return [this, name](ResultAds r) { paid.push_back({name, r}); };
    }

    struct Paid {
        std::string screen;
        ResultAds result;
        bool operator==(const Paid&) const = default;
    };
    std::shared_ptr<FakeVideo> video = std::make_shared<FakeVideo>();
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
    std::vector<Paid> paid;
    // Declared last and therefore destroyed first: the runtime and what it owns go while the fakes
    // and `paid`, which the callbacks point into, still exist.
    engine::Runtime rt;
};

TEST_F(AdManagerTest, CreationSetsTheFrameRateAndTheServicesAndTheObjectOutlivesLoads) {
    EXPECT_EQ(rt.time().targetFrameRate, 120);
    EXPECT_EQ(video->initCalls, 1);
    EXPECT_EQ(video->gameId, "1234567");
    EXPECT_TRUE(video->testMode);
    EXPECT_TRUE(static_cast<bool>(video->listener.onFinish));
    // Before the first frame: consent "pas" not given, stamped now; the banner made but not
    // shown (the game's screens ask for it; never over the loading screen).
    EXPECT_EQ(network->consentKind, "pas");
    EXPECT_FALSE(network->consentGranted);
    EXPECT_NEAR(static_cast<double>(network->consentMillis),
                static_cast<double>(AdManager::utcMillisNow()), 60'000.0);
    // The comparison above would also hold if both sides were in seconds. Seconds are around 1.7
    // thousand million today, far below this bound, so the unit is settled here.
    EXPECT_GT(network->consentMillis, int64_t{1'600'000'000'000});  // after 2020: milliseconds
    EXPECT_EQ(network->bannerPlacement, "duelbanner");
    EXPECT_FALSE(network->banner->shown);
    EXPECT_EQ(ads().banner, network->banner);

    AdManager* first = AdManager::Instance;
    rt.loadScene("First");
    rt.frame(1.0f / 60);
    rt.frame(1.0f / 60);
    EXPECT_EQ(AdManager::Instance, first);
    EXPECT_EQ(video->initCalls, 1);
    // Counts calls instead of looking at `shown`, so a banner put up and taken down again during
    // the reload would be noticed too.
    EXPECT_EQ(network->banner->showCalls, 0);
}

TEST_F(AdManagerTest, EachVideoOutcomeReachesTheCallbackAsItsResult) {
    struct Case {
        VideoResult from;
        ResultAds to;
    };
    const Case cases[] = {
        {VideoResult::Failed, ResultAds::AdsFailedToLoad},
        {VideoResult::Skipped, ResultAds::AdsClosed},
        {VideoResult::Finished, ResultAds::AdsRewarded},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison below demands exactly one call per outcome and
        // not merely the right last one.
        paid.clear();
        ads().setCallBackRewardAds(screen("rescue"));
        ads().showRewardAds();
        video->finish(c.from);
        EXPECT_EQ(paid, (std::vector<Paid>{{"rescue", c.to}})) << static_cast<int>(c.from);
    }
    EXPECT_EQ(video->shows, 3);
}

TEST_F(AdManagerTest, TwoRequestsInARowPayOnlyTheSecondScreen) {
    ads().setCallBackRewardAds(screen("booster popup"));
    ads().showAdsReward();
    ads().setCallBackRewardAds(screen("bow shop"));
    ads().showAdsReward();
    // Both requests were made before an ad came, so this single arrival answers them, and by now
    // the second screen has replaced the first as the receiver.
    network->interstitial->arrive();  // shown by the load handler
    ASSERT_EQ(network->interstitial->shows, 1);
    network->interstitial->onVideoCompleted.emit();
    video->finish(VideoResult::Finished);
    // Two entries, one from the interstitial's completion and one from the video's finish: both
    // sources pay into the same callback, and the first payment does not use it up.
    EXPECT_EQ(paid, (std::vector<Paid>{{"bow shop", ResultAds::AdsRewarded},
                                       {"bow shop", ResultAds::AdsRewarded}}));
}

TEST_F(AdManagerTest, AnInterstitialIsShownOnceWhetherItIsReadyAtOnceOrArrivesLater) {
    FakeInterstitial& ad = *network->interstitial;
    ads().setCallBackRewardAds(screen("wheel"));
    ads().showAdsReward();  // not ready: nothing shown, nobody called
    EXPECT_EQ(ad.loads, std::vector<AdType>{AdType::Rewarded});
    EXPECT_EQ(ad.shows, 0);
    EXPECT_TRUE(paid.empty());
    ad.arrive();
    EXPECT_EQ(ad.shows, 1);

    // With a cached ad load() sets `ready` but emits nothing, so the count can reach 2 only if the
    // manager also looks at isReady() after asking for the load.
    ad.readyAtOnce = true;
    ads().showAdsReward();
    EXPECT_EQ(ad.shows, 2);
}

TEST_F(AdManagerTest, ACompletionWithNoCallbackDoesNothing) {
    ASSERT_FALSE(static_cast<bool>(ads().actForRewardAds));
    network->interstitial->onVideoCompleted.emit();
    for (VideoResult r : {VideoResult::Failed, VideoResult::Skipped, VideoResult::Finished}) {
        video->finish(r);
    }
    EXPECT_FALSE(static_cast<bool>(ads().actForRewardAds));
    // The first callback registered afterwards hears only what comes after it.
    ads().setCallBackRewardAds(screen("rescue"));
    EXPECT_TRUE(paid.empty());
}

TEST_F(AdManagerTest, ABannerHiddenByOneScreenStaysHiddenUntilOneShowsIt) {
    ads().showBanner();  // a menu
    ASSERT_TRUE(network->banner->shown);
    ads().hideBanner();  // the start of play
    // Half a second of frames. Neither these nor the rewarded video and the scene load that follow
    // may bring the banner back.
    for (int i = 0; i < 30; ++i) rt.frame(1.0f / 60);
    ads().setCallBackRewardAds(screen("rescue"));
    ads().showRewardAds();
    video->finish(VideoResult::Finished);
    rt.loadScene("First");
    rt.frame(1.0f / 60);
    EXPECT_FALSE(network->banner->shown);
    ads().banner->hide();  // a screen through the handle: the same
    EXPECT_FALSE(network->banner->shown);
    ads().showBanner();  // the back dialog
    EXPECT_TRUE(network->banner->shown);
}

TEST_F(AdManagerTest, ACallbackThatRegistersAnotherStillRunsToItsEnd) {
    int first = 0;
    // The callback replaces itself while it is running, then still uses its captured `first`. If
    // the manager ran the stored function in place, the replacement would destroy those captures
    // under it; the call has to run on something that outlives the assignment.
    ads().setCallBackRewardAds([&](ResultAds) {
        ads().setCallBackRewardAds(screen("next"));
        ++first;
    });
    video->finish(VideoResult::Finished);
    video->finish(VideoResult::Finished);
    // The first finish reaches the old callback and the second only its replacement, so each has
    // heard exactly one outcome.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(paid, (std::vector<Paid>{{"next", ResultAds::AdsRewarded}}));
}

}  // namespace
