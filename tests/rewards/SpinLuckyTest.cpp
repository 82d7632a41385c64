// The lucky wheel and the free-spin screen with the wall clock pinned: the spin and its
// stop, the label under the pointer, the pointer's flick, the cooldown and its countdown.

#include "rewards/SpinLucky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RewardFixture.h"
#include "engine/DateFormat.h"
#include "engine/Random.h"
#include "rewards/CountDownSpin.h"
#include "rewards/DelayEnableSpin.h"

namespace {

using engine::DateTime;
using rewardtest::RewardScene;
using rewardtest::textOf;

// The pinned wall clock moves only through advance(), while the wheel turns by frame steps.
// Running frames therefore uses up none of the cooldown, and advancing the clock does not turn the
// disc.
constexpr DateTime kNoon{2027, 1, 6, 12, 0, 0};
// Long frames keep the spins to few (drawn) frames; the wheel's sums hold at any step.
constexpr float kStep = 1.0f / 15.0f;

// The countdown component sits on the panel itself, while the wheel is looked up below it. That
// lets wheelOf serve both the free-spin panel and the other spin panel.
CountDownSpin& freeSpin(RewardScene& s) {
    return *s.cs().panelSpindaily->getComponent<CountDownSpin>();
}
SpinLucky& wheelOf(engine::GameObject* panel) {
    return *panel->getComponentInChildren<SpinLucky>();
}

// Frames until the wheel stops (at most `limit`).
int runUntilStopped(RewardScene& s, SpinLucky& w, int limit = 400) {
    // The limit is about 26.7 s of frames against 5.35 s for the longest spin, so it is reached
    // only by a wheel that does not stop. The count alone does not tell, so check isDoneRotate
    // afterwards. A wheel already at rest gives 0.
    int n = 0;
    while (!w.isDoneRotate && n < limit) {
        s.frame(kStep);
        ++n;
    }
    return n;
}

// The slot label nearest the pointer's direction from the disc's centre, in canvas units.
const engine::GameObject* labelUnderPointer(const SpinLucky& w) {
    const engine::Vec2 centre = engine::uiRect(*w.diaquay).canvasBounds().centre();
    const engine::Vec2 tip = engine::uiRect(*w.layquay).canvasBounds().centre();
    // Both directions have length 1, so their dot product is the cosine of the angle between them,
    // and the largest one belongs to the nearest slot.
    const engine::Vec2 toPointer = (tip - centre).normalized();
    const engine::GameObject* best = nullptr;
    // Below any cosine, so the first slot always replaces it.
    float bestDot = -2;
    for (size_t i = 0; i < w.diaquay->childCount(); ++i) {
        const engine::GameObject* slot = w.diaquay->child(i);
        const engine::Vec2 at =
            engine::uiRect(const_cast<engine::GameObject&>(*slot)).canvasBounds().centre();
        const engine::Vec2 dir = (at - centre).normalized();
        const float d = dir.x * toPointer.x + dir.y * toPointer.y;
        if (d > bestDot) {
            bestDot = d;
            best = slot;
        }
    }
    return best;
}

TEST(SpinLuckyTest, CounterOfAStopAngle) {
    struct Case {
        float angle;
        int counter;
    };
    // Slots are 45 degrees wide and slot 0 is centred on -180. After four whole turns -1600 is
    // -160, within 22.5 of that centre, so 0. After seven turns -2860 is -340, which is 160
    // further on; 160 / 45 = 3.56 rounds to 4. The pair -1642.4 and -1642.6 lies on either side of
    // the edge at -202.5.
    const Case cases[] = {{-1600, 0}, {-1645, 1},   {-1642.4f, 0}, {-1642.6f, 1},
                          {-2860, 4}, {-157.5f, 0}, {-180, 0},     {-247.6f, 2}};
    for (const Case& c : cases) EXPECT_EQ(SpinLucky::counterAt(c.angle), c.counter) << c.angle;
}

TEST(SpinLuckyTest, TheLabelUnderThePointerIsTheAmountWonAndPaid) {
    // Different seeds stop the disc on different slots.
    for (uint64_t seed : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(seed);
        RewardScene s(kNoon);
        // Seeded before the scene loads, so the whole run draws the same numbers each time.
        s.rt.random().setSeed(seed);
        s.start();
        s.cs().clickShowSpinDaily();
        s.frame(kStep);
        SpinLucky& w = wheelOf(s.cs().panelSpindaily);
        const int before = s.storedCoins();
        freeSpin(s).clickSpin();
        // The wheel must be turning at once, or the wait below would return after 0 frames.
        EXPECT_FALSE(w.isDoneRotate);
        const int frames = runUntilStopped(s, w);
        ASSERT_TRUE(w.isDoneRotate);
        // 800 to 1070 degrees per second, slowing by 200: 4 to 5.35 seconds.
        EXPECT_GE(static_cast<float>(frames) * kStep, 3.9f);
        EXPECT_LE(static_cast<float>(frames) * kStep, 5.5f);
        EXPECT_EQ(w.counter, SpinLucky::counterAt(w.angle));
        EXPECT_FLOAT_EQ(w.diaquay->localRotation(), w.angle);
        const std::string won = std::to_string(w.luckyValue[static_cast<size_t>(w.counter)]);
        // Found from the positions on the canvas, independently of counterAt, so the sum and the
        // drawn wheel have to agree.
        EXPECT_EQ(textOf(labelUnderPointer(w)), won);
        EXPECT_EQ(s.storedCoins(), before + std::stoi(won));
        EXPECT_EQ(s.cs().textCoins->text(), std::to_string(before + std::stoi(won)));
    }
}

TEST(SpinLuckyTest, ThePointerFlicksWithinFortyFiveDegreesAndFallsBackToRest) {
    RewardScene s(kNoon);
    s.start();
    s.cs().clickShowSpin();
    s.frame(kStep);
    SpinLucky& w = wheelOf(s.cs().panelSpin);
    // A spin may be started without a stop callback.
    w.startRotate(nullptr);
    float highest = 0;
    while (!w.isDoneRotate) {
        s.frame(kStep);
        // Checked on every frame, because a deflection out of range could be gone again by the end
        // of the spin.
        ASSERT_GE(w.angleLay, 0);
        ASSERT_LE(w.angleLay, 45);
        ASSERT_FLOAT_EQ(w.layquay->localRotation(), w.angleLay);
        highest = std::max(highest, w.angleLay);
    }
    EXPECT_GT(highest, 20);  // it does flick

    // Near the end of a spin (too slow for a tick) a full deflection falls back at 350
    // degrees per second and rests at 0, never beyond.
    w.startRotate(nullptr);
    // Speed and deflection are set by hand on a running spin. Slowing by 200 degrees per second
    // takes about 13.3 off per frame, so the wheel is still turning after the four frames below.
    w.dangle = 60;
    w.angleLay = 45;
    s.frame(kStep);
    // One frame takes off 350 / 15 = 23.33 degrees and leaves 21.67. The next would pass zero, so
    // the pointer has to be held at 0.
    EXPECT_NEAR(w.angleLay, 45 - 350 * kStep, 1e-3f);
    for (int i = 0; i < 3; ++i) s.frame(kStep);
    EXPECT_FLOAT_EQ(w.angleLay, 0);
    EXPECT_FLOAT_EQ(w.layquay->localRotation(), 0);
}

TEST(SpinLuckyTest, HidingMidSpinEndsItWithNoResult) {
    RewardScene s(kNoon);
    s.start();
    s.cs().clickShowSpin();
    s.frame(kStep);
    SpinLucky& w = wheelOf(s.cs().panelSpin);
    const int before = s.storedCoins();
    int stops = 0;
    // Counts its calls, so a result delivered late would be noticed.
    w.startRotate([&stops] { ++stops; });
    // One second, well inside even the shortest spin of 4 s.
    for (int i = 0; i < 15; ++i) s.frame(kStep);
    const float at = w.angle;
    s.cs().panelSpin->setActive(false);
    s.frame(kStep);
    s.cs().panelSpin->setActive(true);
    // Six seconds, longer than the longest spin. Had the spin gone on after the panel was shown
    // again, it would have ended by now and called back.
    for (int i = 0; i < 90; ++i) s.frame(kStep);
    EXPECT_TRUE(w.isDoneRotate);
    EXPECT_FLOAT_EQ(w.angle, at);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(s.storedCoins(), before);
}

TEST(SpinLuckyTest, CloseAndBackWaitForTheWheelToStop) {
    RewardScene s(kNoon);
    s.start();
    s.cs().clickShowSpinDaily();
    s.frame(kStep);
    freeSpin(s).clickSpin();
    s.frame(kStep);
    // Both ways out, the screen's back and the wheel's own close, are refused while the disc
    // turns. The same clickBack works after the stop, so the spin was what held it.
    freeSpin(s).clickBack();
    wheelOf(s.cs().panelSpindaily).clickClose();
    EXPECT_TRUE(s.cs().panelSpindaily->activeSelf());
    runUntilStopped(s, wheelOf(s.cs().panelSpindaily));
    freeSpin(s).clickBack();
    EXPECT_FALSE(s.cs().panelSpindaily->activeSelf());
}

TEST(SpinLuckyTest, ASpinStartsTheCooldownAndTheCountdownThenReadsNineMinutesFiftySomething) {
    RewardScene s(kNoon);
    s.start();
    s.cs().clickShowSpinDaily();
    s.frame(kStep);
    CountDownSpin& f = freeSpin(s);
    ASSERT_TRUE(f.btnSpin->activeSelf());
    // The hand is read through its parents as well, so hiding something above it counts as hiding
    // it.
    ASSERT_TRUE(f.hand->activeInHierarchy());
    ASSERT_FALSE(f.textCountDown->gameObject().activeSelf());
    f.clickSpin();
    EXPECT_FALSE(f.hand->activeInHierarchy());
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::spined), 1);
    // The time is stored at the press, not at the stop.
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::lastTimeSpin), "06/01/2027:12:00:00");
    // The wall clock runs on while the disc turns.
    s.advance(5);
    runUntilStopped(s, *f.spinLucky);
    EXPECT_FALSE(f.btnSpin->activeSelf());
    EXPECT_TRUE(f.textCountDown->gameObject().activeSelf());
    // A frame for the countdown to write its text. Five of the 600 seconds passed during the spin,
    // and the 595 left read 00:09:55.
    s.frame(kStep);
    EXPECT_EQ(f.textCountDown->text(), "00:09:55");
}

TEST(SpinLuckyTest, SpinWhileSpinningDoesNothingAndKeepsTheCooldown) {
    RewardScene s(kNoon);
    s.start();
    s.cs().clickShowSpinDaily();
    s.frame(kStep);
    CountDownSpin& f = freeSpin(s);
    f.clickSpin();
    // About 1.3 s, so the disc is still turning when the second press comes.
    for (int i = 0; i < 20; ++i) s.frame(kStep);
    const float speed = f.spinLucky->dangle;
    const float angle = f.spinLucky->angle;
    // Without this step a second write of the start time would look the same as the first. Now it
    // would read 12:00:03.
    s.advance(3);
    f.clickSpin();
    EXPECT_FLOAT_EQ(f.spinLucky->dangle, speed);
    EXPECT_FLOAT_EQ(f.spinLucky->angle, angle);
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::lastTimeSpin), "06/01/2027:12:00:00");
}

TEST(SpinLuckyTest, CountdownFormat) {
    struct Case {
        int r;
        const char* text;
    };
    // Hours, minutes and seconds are each padded to two digits: 3661 is one hour, one minute and
    // one second, and 35999 is the last value before the hours need both digits.
    const Case cases[] = {{55, "00:00:55"},    {600, "00:10:00"},       {599, "00:09:59"},
                          {0, "00:00:00"},     {3661, "01:01:01"},      {36000, "10:00:00"},
                          {35999, "09:59:59"}, {7 * 60 + 5, "00:07:05"}};
    for (const Case& c : cases) EXPECT_EQ(CountDownSpin::formatCountDown(c.r), c.text) << c.r;
}

// A cooldown stored `ago` seconds before now.
void storeSpinAgo(RewardScene& s, int ago) {
    Progress::write(s.rt.store(), Progress::spined, 1);
    // The time is written with the pattern of the saved key: 60 seconds ago becomes
    // 06/01/2027:11:59:00.
    Progress::write(
        s.rt.store(), Progress::lastTimeSpin,
        engine::formatDateTime(engine::addSeconds(kNoon, -ago), Progress::kTimePattern));
}

TEST(SpinLuckyTest, ShowingTheScreenDuringAndAfterTheCooldown) {
    struct Case {
        int ago;
        bool cooling;
        const char* text;
    };
    // The time left is 600 minus the age: 9 * 60 + 5 = 545 leaves 55. At exactly 600 nothing is
    // left but the cooldown still holds, and it ends at 601.
    const Case cases[] = {{9 * 60 + 5, true, "00:00:55"},
                          {600, true, "00:00:00"},
                          {601, false, nullptr},
                          {1, true, "00:09:59"},
                          {86400, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago);
        RewardScene s(kNoon);
        storeSpinAgo(s, c.ago);
        s.start();
        s.cs().clickShowSpinDaily();
        CountDownSpin& f = freeSpin(s);
        // Read before any frame runs, so showing the screen must itself settle the state and clear
        // a stored flag that has run out. Only the countdown text waits for the next frame.
        EXPECT_EQ(f.spined, c.cooling);
        EXPECT_EQ(f.btnSpin->activeSelf(), !c.cooling);
        EXPECT_EQ(f.hand->activeInHierarchy(), !c.cooling);
        EXPECT_EQ(f.textCountDown->gameObject().activeSelf(), c.cooling);
        EXPECT_EQ(Progress::read(s.rt.store(), Progress::spined), c.cooling ? 1 : 0);
        s.frame(kStep);
        if (c.text) {
            EXPECT_EQ(f.textCountDown->text(), c.text);
        }
    }
}

TEST(SpinLuckyTest, TheCooldownEndsWhileTheScreenIsOpenAfter601Seconds) {
    RewardScene s(kNoon);
    storeSpinAgo(s, 590);
    s.start();
    s.cs().clickShowSpinDaily();
    s.frame(kStep);
    CountDownSpin& f = freeSpin(s);
    // The stored spin was 590 seconds ago, so this makes 600 and the next advance 601. Each is
    // followed by a frame, since moving the clock runs no game code by itself.
    s.advance(10);  // 600 whole seconds: still cooling
    s.frame(kStep);
    EXPECT_TRUE(f.spined);
    EXPECT_EQ(f.textCountDown->text(), "00:00:00");
    s.advance(1);
    s.frame(kStep);
    EXPECT_FALSE(f.spined);
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::spined), 0);
    EXPECT_TRUE(f.btnSpin->activeSelf());
    EXPECT_TRUE(f.hand->activeInHierarchy());
    EXPECT_FALSE(f.textCountDown->gameObject().activeSelf());
}

TEST(SpinLuckyTest, AWatchedVideoSkipsTheCooldownAndAFailedOneLeavesIt) {
    RewardScene s(kNoon);
    storeSpinAgo(s, 60);
    s.start();
    s.cs().clickShowSpinDaily();
    CountDownSpin& f = freeSpin(s);
    f.callbackRewardAds(ResultAds::AdsFailedToLoad);
    f.callbackRewardAds(ResultAds::AdsClosed);
    EXPECT_TRUE(f.spined);
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::spined), 1);
    // The reward ends the cooldown at once, with no frame in between, though 540 of its seconds
    // were left.
    f.callbackRewardAds(ResultAds::AdsRewarded);
    EXPECT_FALSE(f.spined);
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::spined), 0);
    EXPECT_TRUE(f.btnSpin->activeSelf());
    EXPECT_FALSE(f.textCountDown->gameObject().activeSelf());
}

TEST(SpinLuckyTest, DelayEnableSpinSpinsItsWheelASecondLaterWithNoCooldown) {
    RewardScene s(kNoon);
    s.start();
    s.cs().clickShowSpin();
    s.frame(kStep);
    auto& delayed = *s.cs().panelSpin->getComponent<DelayEnableSpin>();
    SpinLucky& w = wheelOf(s.cs().panelSpin);
    delayed.showSpinCircle();
    // The delay of one second is 15 frames. After 14 the wheel must still rest, and after 16 it
    // must turn, which leaves a frame of room on either side for rounding.
    for (int i = 0; i < 14; ++i) s.frame(kStep);
    EXPECT_TRUE(w.isDoneRotate);
    for (int i = 0; i < 2; ++i) s.frame(kStep);
    EXPECT_FALSE(w.isDoneRotate);
    runUntilStopped(s, w);
    // This wheel leaves the free spin's flag alone, so using it does not cost the player the free
    // spin.
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::spined), 0);
}

}  // namespace
