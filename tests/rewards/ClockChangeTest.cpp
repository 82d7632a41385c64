// The wall clock moving under the game: put back years (a saved moment in the future), a
// flight across time zones, a save written as local time by an earlier version. No
// cooldown lasts longer than its own length.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "RewardFixture.h"
#include "content/HouseAds.h"
#include "engine/Calendar.h"
#include "engine/DateFormat.h"
#include "engine/RunningClock.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "rewards/CountDownSpin.h"
#include "rewards/DailyGift.h"
#include "rewards/PopupBuyBooster.h"

namespace {

using engine::DateTime;
using rewardtest::RewardScene;

constexpr DateTime kNoonUtc{2027, 1, 6, 12, 0, 0};
constexpr float kStep = 1.0f / 15.0f;

// A device clock in a time zone `offsetHours` east of UTC, which the player can change.
class ZoneClock final : public engine::Clock {
  public:
    DateTime utc = kNoonUtc;
    int offsetHours = 0;
    [[nodiscard]] DateTime now() const override {
        return engine::addSeconds(utc, int64_t{offsetHours} * 3600);
    }
    [[nodiscard]] DateTime utcNow() const override { return utc; }
    [[nodiscard]] DateTime utcOf(const DateTime& local) const override {
        return engine::addSeconds(local, -int64_t{offsetHours} * 3600);
    }
};

struct Scene {
    explicit Scene(int offsetHours) {
        clock->offsetHours = offsetHours;
        s.extra = [](engine::Scene& scene) { content::ensureAdManager(scene); };
        s.rt.setClock(clock);
    }
    void pass(int64_t seconds) { clock->utc = engine::addSeconds(clock->utc, seconds); }
    CountDownSpin& spin() { return *s.cs().panelSpindaily->getComponent<CountDownSpin>(); }
    RewardScene s{kNoonUtc};
    std::shared_ptr<ZoneClock> clock = std::make_shared<ZoneClock>();
};

// The free spin's countdown and whether it can be spun, shown after `how` set up the save.
struct SpinCase {
    const char* name;
    int zoneAtStart;
    std::function<void(engine::Store&)> save;
    int zoneShown;          // the zone the device is in when the screen shows
    const char* countDown;  // what the screen reads at once
    int secondsToFree;      // then free again this many seconds later, not before
};

TEST(ClockChange, ASpinSavedInTheFutureOrInAnotherZoneWaitsNoLongerThanItsCooldown) {
    const SpinCase cases[] = {
        {"saved in 2030, the clock put back to 2027", 0,
         [](engine::Store& st) {
             Progress::write(st, Progress::spined, 1);
             Progress::setUtcTime(st, Progress::lastTimeSpin, {2030, 6, 1, 10, 0, 0});
             st.save();
         },
         0, "00:10:00", 601},
        {"spun in Tokyo a minute ago, shown in Los Angeles", 9,
         [](engine::Store& st) {
             Progress::write(st, Progress::spined, 1);
             Progress::setUtcTime(st, Progress::lastTimeSpin, {2027, 1, 6, 11, 59, 0});
             st.save();
         },
         -8, "00:09:00", 541},
        {"saved as Tokyo time by an earlier version, a minute ago", 9,
         [](engine::Store& st) {
             Progress::write(st, Progress::spined, 1);
             Progress::write(st, Progress::lastTimeSpin, "06/01/2027:20:59:00");
         },
         9, "00:09:00", 541},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene sc(c.zoneAtStart);
        sc.s.start();
        c.save(sc.s.rt.store());
        sc.clock->offsetHours = c.zoneShown;
        sc.s.cs().clickShowSpinDaily();
        sc.s.frame(kStep);
        CountDownSpin& f = sc.spin();
        ASSERT_FALSE(f.btnSpin->activeSelf());
        EXPECT_EQ(f.textCountDown->text(), c.countDown);
        sc.pass(c.secondsToFree - 1);
        sc.s.frame(kStep);
        EXPECT_FALSE(f.btnSpin->activeSelf()) << "not before its cooldown";
        sc.pass(1);
        sc.s.frame(kStep);
        EXPECT_TRUE(f.btnSpin->activeSelf()) << "free once its cooldown has passed";
    }
}

TEST(ClockChange, AVideoSavedInTheFutureWaitsNoLongerThanItsCooldown) {
    Scene sc(0);
    sc.s.start();
    engine::Store& st = sc.s.rt.store();
    Progress::write(st, Progress::watched, 1);
    Progress::setUtcTime(st, Progress::lastTimeWatchAds, {2030, 6, 1, 10, 0, 0});
    st.save();
    auto& popup = *sc.s.cs().panelPopupBooster->getComponent<PopupBuyBooster>();
    popup.setup(1, [](int) {});
    sc.s.cs().panelPopupBooster->setActive(true);
    sc.s.frame(kStep);
    EXPECT_EQ(popup.textCountDown->text(), "00:05:00");
    EXPECT_FALSE(popup.btnWatchAds->interactable());
    sc.pass(301);
    sc.s.frame(kStep);
    EXPECT_TRUE(popup.btnWatchAds->interactable());
}

TEST(ClockChange, AGiftWeekAnchoredInTheFutureBeginsToday) {
    RewardScene s({2027, 1, 6, 10, 0, 0});
    s.start();
    engine::Store& st = s.rt.store();
    Progress::write(st, Progress::firstTime, 1);
    Progress::write(st, Progress::dateTime, "01-06-2030");
    for (int i = 0; i < 7; ++i) Progress::writeClaim(st, i, 1);
    s.cs().clickShowDailyGift();
    s.frame();
    EXPECT_EQ(Progress::read(st, Progress::dateTime), "06-01-2027")
        << "a week from today it renews, not in 2030";
}

// A clock started on the last second of year 9999 runs no further: the gift week it saves
// is a date the next start reads.
TEST(ClockChange, TheLastSecondOfYear9999IsWhereTheClockStays) {
    RewardScene s({2027, 1, 6, 10, 0, 0});
    s.rt.setClock(
        std::make_shared<engine::RunningClock>(DateTime{9999, 12, 31, 23, 59, 59}, s.rt.time()));
    s.start();
    for (int i = 0; i < 120; ++i) s.frame(kStep);
    EXPECT_EQ(s.rt.clock().now(), engine::kLatestDateTime);
    s.cs().clickShowDailyGift();
    s.frame();
    const std::string saved = Progress::read(s.rt.store(), Progress::dateTime);
    EXPECT_EQ(saved, "31-12-9999");
    EXPECT_TRUE(engine::parseDateTime(saved, Progress::kDatePattern)) << saved;
}

// The machine's clock in UTC whatever the zone, and local times turned back into UTC.
TEST(ClockChange, TheSystemClockGivesTheSameUtcInEveryZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    struct Zone {
        const char* tz;
        int offsetHours;  // in January
    };
    for (const Zone z : {Zone{"Asia/Tokyo", 9}, Zone{"America/Los_Angeles", -8}, Zone{"UTC", 0}}) {
        SCOPED_TRACE(z.tz);
        ::setenv("TZ", z.tz, 1);
        ::tzset();
        const engine::SystemClock clock;
        const DateTime utc = clock.utcNow();
        const DateTime local = clock.now();
        EXPECT_LE(std::llabs(engine::secondsBetween(clock.utcOf(local), utc)), 2);
        const DateTime january{2027, 1, 6, 12, 0, 0};
        EXPECT_EQ(clock.utcOf(january),
                  engine::addSeconds(january, -int64_t{z.offsetHours} * 3600));
    }
    if (old) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
