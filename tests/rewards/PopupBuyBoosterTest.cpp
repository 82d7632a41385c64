// The booster purchase popup with the wall clock pinned: the quantity and its price, the
// purchase against the one coin balance, the free-coin video and its cooldown (kept in the
// store across restarts), and the pause and banner that last exactly while it is up.

#include "rewards/PopupBuyBooster.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RewardFixture.h"
#include "TempFolder.h"
#include "content/HouseAds.h"
#include "engine/DateFormat.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "services/AdBanner.h"
#include "services/AdManager.h"
#include "services/HouseAdPlayer.h"

namespace {

using engine::DateTime;
using rewardtest::RewardScene;
using rewardtest::textOf;

// Drives the booster popup through its own methods in a loaded play scene and checks its labels,
// the stored progress, the time scale and the banner. The fixture opens the popup as its callers
// do, with setup() and then the panel made active, and collects the quantities sold in `bought`.
// Coins and cooldown go through the scene's store, so a test can set a balance there and read the
// result back. Frames do not move the pinned clock; a cooldown passes only through advance(). The
// restart test builds its own two scenes over one store file.
constexpr DateTime kNoon{2027, 1, 6, 12, 0, 0};
constexpr float kStep = 1.0f / 30.0f;

// The play scene with advertising, the popup opened for `booster` by its caller's way
// (setup, then shown), and a callback that records what was bought.
class Popup : public ::testing::Test {
  protected:
    // The hook has to be in place before start(), which loads the scene; the tests then reach the
    // advertising through AdManager::Instance and HouseAdPlayer::instance.
    void SetUp() override {
        s.extra = [](engine::Scene& scene) { content::ensureAdManager(scene); };
        s.start();
    }

    PopupBuyBooster& popup() { return *s.cs().panelPopupBooster->getComponent<PopupBuyBooster>(); }
    engine::GameObject& panel() { return *s.cs().panelPopupBooster; }
    // setup() comes before the panel is shown, so the first frame already draws the chosen
    // booster. Calling this while the popup is up is allowed and sets it up afresh.
    void open(int booster = 1) {
        popup().setup(booster, [this](int n) { bought.push_back(n); });
        panel().setActive(true);
        s.frame(kStep);
    }
    [[nodiscard]] bool bannerShown() const { return AdManager::Instance->banner->isShown(); }
    [[nodiscard]] float timeScale() { return s.rt.time().timeScale(); }
    [[nodiscard]] std::string countDown() { return popup().textCountDown->text(); }
    [[nodiscard]] bool canWatch() { return popup().btnWatchAds->interactable(); }
    void setCoins(int n) { Progress::write(s.rt.store(), Progress::coins, n); }
    // A free-coin video watched to its end (the clock stands still meanwhile).
    void watchToTheEnd() {
        // The mode decides how the video ends, so it is set before the video is asked for.
        HouseAdPlayer::instance->mode = AdsMode::Finished;
        popup().watchvideo();
        // 240 frames of 1/30 s give the video 8 seconds. The popup holds the time scale at 0
        // throughout, so the video must not depend on scaled game time to finish.
        for (int i = 0; i < 8 * 30; ++i) s.frame(kStep);
    }

    RewardScene s{kNoon, 72, 128};
    // Each entry is one purchase and its value the quantity, so an empty list means that nothing
    // was sold. GoogleTest builds a new fixture for each test, so it starts empty.
    std::vector<int> bought;
};

TEST_F(Popup, TheQuantityNeverGoesBelowOneAndThePriceFollowsIt) {
    open(2);
    const int price = popup().price.at(2);
    ASSERT_GT(price, 0);
    EXPECT_TRUE(popup().img.at(2)->activeSelf());
    for (int i : {0, 1, 3}) EXPECT_FALSE(popup().img.at(static_cast<size_t>(i))->activeSelf());
    struct Step {
        void (PopupBuyBooster::*press)();
        int value;
    };
    // Minus is pressed at 1 both first and last, so the lower limit is checked on a fresh popup
    // and again after the quantity has gone up to 3 and back.
    const Step steps[] = {{&PopupBuyBooster::minus, 1}, {&PopupBuyBooster::plus, 2},
                          {&PopupBuyBooster::plus, 3},  {&PopupBuyBooster::minus, 2},
                          {&PopupBuyBooster::minus, 1}, {&PopupBuyBooster::minus, 1}};
    for (const Step& step : steps) {
        (popup().*step.press)();
        EXPECT_EQ(popup().value, step.value);
        EXPECT_EQ(popup().textValue->text(), std::to_string(step.value));
        EXPECT_EQ(popup().textPrice->text(), std::to_string(step.value * price));
    }
    // A new opening starts again from one.
    popup().plus();
    // The quantity stands at 2 here and the popup is still open; opening it for another booster
    // must reset the quantity and also switch to that booster's price.
    open(0);
    EXPECT_EQ(popup().value, 1);
    EXPECT_EQ(popup().textPrice->text(), std::to_string(popup().price.at(0)));
}

TEST_F(Popup, ABalanceEqualToTheCostBuysAndOneCoinLessShowsTheMessageBox) {
    open(1);
    popup().plus();
    const int cost = 2 * popup().price.at(1);
    // One coin under the price of two, the closest balance that must still be refused.
    setCoins(cost - 1);
    popup().buy();
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(Progress::readCoins(s.rt.store()), cost - 1);
    EXPECT_TRUE(panel().activeSelf()) << "the popup stays for another try";
    EXPECT_EQ(popup().value, 2);
    ASSERT_TRUE(s.cs().panelMessageBox->activeSelf());
    EXPECT_EQ(textOf(s.cs().panelMessageBox->child(0)), "You have not enounght coins !");
    // The popup is still up behind the message box, so the game stays paused.
    EXPECT_FLOAT_EQ(timeScale(), 0);

    s.cs().panelMessageBox->setActive(false);
    setCoins(cost);
    popup().buy();
    EXPECT_EQ(bought, std::vector<int>{2});
    EXPECT_EQ(Progress::readCoins(s.rt.store()), 0);
    EXPECT_EQ(s.cs().textCoins->text(), "0");
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(Popup, ABoosterNumberWithNoPriceSellsNothing) {
    setCoins(500);
    // The numbers just outside the four pictures, 0 to 3. With 500 coins in hand, a missing price
    // treated as zero would show up as a sale.
    for (int index : {-1, 4}) {
        open(index);
        popup().buy();
        EXPECT_TRUE(bought.empty()) << index;
        EXPECT_EQ(Progress::readCoins(s.rt.store()), 500);
        for (engine::GameObject* picture : popup().img) EXPECT_FALSE(picture->activeSelf());
        popup().clickClose();
    }
}

TEST_F(Popup, AQuantityTooDearForAnyBalanceStopsGrowingInsteadOfOverflowing) {
    open(1);
    // Set directly to the limit, so that a single plus() tests the step that must be refused.
    popup().value = popup().maxValue();
    popup().plus();
    EXPECT_EQ(popup().value, popup().maxValue());
    // Multiplied as long long so that the test's own arithmetic cannot overflow and hide a price
    // that is too large.
    const long long cost = static_cast<long long>(popup().value) * popup().price.at(1);
    EXPECT_LE(cost, Progress::kMaxCount);
    EXPECT_EQ(popup().textPrice->text(), std::to_string(cost));
    // A price that wrapped round to a negative number would pass the balance check and add coins,
    // pushing a balance this close to the limit past it.
    setCoins(Progress::kMaxCount - 1);
    popup().buy();
    EXPECT_GE(Progress::readCoins(s.rt.store()), 0) << "never paid with a wrapped-round price";
}

TEST_F(Popup, PausedWithTheBannerWhileShownAndResumedWithoutItHoweverItIsHidden) {
    struct Case {
        const char* how;
        std::function<void()> hide;
    };
    // Each way of hiding starts from a new opening, so the pause and banner must come back every
    // time as well as go away.
    const Case cases[] = {
        {"close button", [&] { popup().clickClose(); }},
        {"purchase",
         [&] {
             setCoins(1000);
             popup().buy();
         }},
        {"back key", [&] { s.cs().onBackKey(); }},
        {"hidden directly", [&] { panel().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        open(1);
        EXPECT_FLOAT_EQ(timeScale(), 0);
        EXPECT_TRUE(bannerShown());
        c.hide();
        EXPECT_FALSE(panel().activeSelf());
        EXPECT_FLOAT_EQ(timeScale(), 1);
        EXPECT_FALSE(bannerShown());
    }
}

TEST_F(Popup, TheCooldownLastsThreeHundredSecondsAndEndsOnlyPastThem) {
    // Shown again: exactly 300 s after the video is still cooling down, 301 is over.
    open(1);
    EXPECT_TRUE(canWatch());
    watchToTheEnd();
    EXPECT_FALSE(canWatch());
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::watched), 1);
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::lastTimeWatchAds), "06/01/2027:12:00:00");
    popup().clickClose();
    // The clock moves while the popup is closed, so the cooldown is judged from the stored time at
    // the next opening: 12:05:00 is exactly 300 s and still waits, 12:05:01 is past it.
    s.advance(300);
    open(1);
    EXPECT_TRUE(popup().watched);
    EXPECT_FALSE(canWatch());
    popup().clickClose();
    s.advance(1);
    open(1);
    EXPECT_FALSE(popup().watched);
    EXPECT_TRUE(canWatch());
    EXPECT_EQ(countDown(), "Watch Video to get more coins");
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::watched), 0);

    // Drawn every frame while open: the same boundary.
    watchToTheEnd();
    // The second video ended at 12:05:01. After 235 of the 300 seconds 65 are left, shown as
    // 00:01:05; another 65 bring it to zero, which still counts as waiting, and one more second
    // frees the button.
    s.advance(235);
    s.frame(kStep);
    EXPECT_EQ(countDown(), "00:01:05");
    s.advance(65);
    s.frame(kStep);
    EXPECT_EQ(countDown(), "00:00:00");
    EXPECT_TRUE(popup().watched);
    s.advance(1);
    s.frame(kStep);
    EXPECT_FALSE(popup().watched);
    EXPECT_TRUE(canWatch());
    EXPECT_EQ(countDown(), "Watch Video to get more coins") << "never a negative time";
}

TEST_F(Popup, AWatchedVideoPaysOneHundredCoinsAndAFailedOneSaysSoNotThatCoinsAreShort) {
    setCoins(10);
    open(1);
    HouseAdPlayer::instance->mode = AdsMode::Finished;
    popup().watchvideo();
    for (int i = 0; i < 8 * 30; ++i) s.frame(kStep);  // the whole house video and more
    EXPECT_EQ(Progress::readCoins(s.rt.store()), 110);
    EXPECT_TRUE(s.cs().toastCoin->activeSelf());
    EXPECT_TRUE(panel().activeSelf()) << "the popup stays open";

    // Too few coins first: the box tells so; closed, the next failed video tells its own.
    popup().value = 50;
    popup().buy();
    engine::GameObject& box = *s.cs().panelMessageBox;
    ASSERT_EQ(textOf(box.child(0)), "You have not enounght coins !");
    box.setActive(false);
    // The result is handed straight to the callback, with no video played. The message box is
    // shared, so the coin message from the purchase above would still be there if the failure did
    // not set its own text.
    PopupBuyBooster::callbackRewardAds(ResultAds::AdsFailedToLoad);
    EXPECT_TRUE(box.activeSelf());
    EXPECT_NE(textOf(box.child(0)), "You have not enounght coins !");
    EXPECT_EQ(Progress::readCoins(s.rt.store()), 110);
    box.setActive(false);
    // A skipped video pays nothing either, and says so too.
    PopupBuyBooster::callbackRewardAds(ResultAds::AdsClosed);
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(textOf(box.child(0)), CanvasScript::kVideoNotShown);
    EXPECT_EQ(Progress::readCoins(s.rt.store()), 110);
}

TEST_F(Popup, AVideoNotWatchedToTheEndStartsNoCooldown) {
    for (AdsMode mode : {AdsMode::Skipped, AdsMode::Failed, AdsMode::None}) {
        SCOPED_TRACE(adsModeName(mode));
        setCoins(10);
        open(1);
        HouseAdPlayer::instance->mode = mode;
        popup().watchvideo();
        // Checked before any frame runs: the button is blocked from the request itself, so a
        // second video cannot be asked for while the first is pending.
        EXPECT_FALSE(canWatch()) << "held while the video is asked for";
        for (int i = 0; i < 8 * 30; ++i) s.frame(kStep);
        EXPECT_EQ(Progress::readCoins(s.rt.store()), 10);
        EXPECT_EQ(Progress::read(s.rt.store(), Progress::watched), 0);
        EXPECT_FALSE(popup().watched);
        EXPECT_TRUE(canWatch()) << "free to try again";
        EXPECT_TRUE(s.cs().panelMessageBox->activeSelf());
        // Closed by hand, so that the next mode has to bring the box up itself to pass.
        s.cs().panelMessageBox->setActive(false);
        popup().clickClose();
    }
}

TEST(PopupRestart, ACooldownSurvivesARestartOfTheApp) {
    const testsupport::TempFolder dir("popup-restart");
    const auto file = dir.path() / "progress.db";
    {
        RewardScene s{kNoon, 72, 128};
        // The file store replaces the scene's own before start(), so everything the scene reads
        // and writes goes to the file. The block ends this scene before the second one opens the
        // same file.
        s.rt.setStore(engine::Store::open(file));
        s.start();
        auto& popup = *s.cs().panelPopupBooster->getComponent<PopupBuyBooster>();
        popup.setup(1, {});
        s.cs().panelPopupBooster->setActive(true);
        popup.watchvideo();
        PopupBuyBooster::callbackRewardAds(ResultAds::AdsRewarded);  // watched to the end
    }
    // The second run starts 200 s after the video, so 100 of the 300 seconds remain, which the
    // label shows as 00:01:40.
    RewardScene again{engine::addSeconds(kNoon, 200), 72, 128};
    again.rt.setStore(engine::Store::open(file));
    again.start();
    auto& popup = *again.cs().panelPopupBooster->getComponent<PopupBuyBooster>();
    popup.setup(1, {});
    again.cs().panelPopupBooster->setActive(true);
    again.frame(kStep);
    EXPECT_TRUE(popup.watched);
    EXPECT_FALSE(popup.btnWatchAds->interactable());
    EXPECT_EQ(popup.textCountDown->text(), "00:01:40");
}

}  // namespace
