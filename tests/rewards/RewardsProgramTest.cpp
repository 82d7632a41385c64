// The daily gift and the free spin as a player meets them in the real program, headless,
// with the game's clock started on a Wednesday: taps in screen pixels, the cards, the toast
// and the countdown read from the scene dump, the coins from the save.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "GameProgramRun.h"

namespace {

using programrun::GameProgramRun;

const std::string kWednesday = "--clock 2027-01-06T10:00:00";
constexpr int kMenuTap = 160;  // the home screen is up
const char* const kCards = "Canvas/panelDailyGift/card/listDayOfWeek/day";
const engine::Vec2 kGiftButton{-280, 40};  // the home screen's buttons, on the canvas
const engine::Vec2 kFreeSpinButton{-280, -276};

std::string card(int day, const std::string& part) {
    return kCards + std::to_string(day) + "/" + part;
}

TEST(RewardsProgram, AFreshSaveOnAWednesdayOpensOnlyWednesdaysCard) {
    GameProgramRun r;
    r.tap(kMenuTap, kGiftButton);
    r.picture(199, "daily-gift");
    ASSERT_TRUE(r.run(200, kWednesday));
    ASSERT_TRUE(r.shown("Canvas/panelDailyGift"));
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        // Monday and Tuesday went by unclaimed: missed, never "Done".
        EXPECT_EQ(r.text(card(day, "Button/label")), day < 2    ? "MISSED"
                                                     : day == 2 ? "CLAIM"
                                                                : "LOCKED");
        EXPECT_FALSE(r.shown(card(day, "Image/tick")));
        EXPECT_EQ(r.shown(card(day, "reached")), day <= 2);  // Monday to today lit
    }
    EXPECT_EQ(r.stored(Progress::firstTime), 1);
    EXPECT_EQ(r.stored(Progress::dateTime), "06-01-2027");
}

// The claim button of each day's card, on the canvas: four cards above, three below.
engine::Vec2 claimButton(int day) {
    return day < 4 ? engine::Vec2{-234.0f + 156.0f * static_cast<float>(day), 15}
                   : engine::Vec2{-156.0f + 156.0f * static_cast<float>(day - 4), -253};
}

// Opens the gift at `frame` and presses all seven cards.
void claimEveryCard(GameProgramRun& r, int frame) {
    r.tap(frame, kGiftButton);
    for (int day = 0; day < 7; ++day) r.tap(frame + 40 + 20 * day, claimButton(day));
}

TEST(RewardsProgram, OnAMondayTheGiftPaysTodaysCardOnceHoweverOftenThePlaySceneReloads) {
    GameProgramRun r;
    const std::string monday = "--clock 2027-01-11T10:00:00";
    claimEveryCard(r, kMenuTap);
    r.tap(360, {310, 346});  // closed
    // Play, pause with the back key, home: the play scene loads again.
    r.tap(420, {0, 0});
    r.back(700);
    r.tap(740, {0, -170});
    claimEveryCard(r, 860);
    r.picture(1059, "daily-gift-monday");
    ASSERT_TRUE(r.run(1060, monday));
    ASSERT_TRUE(r.shown("Canvas/panelDailyGift"));
    EXPECT_EQ(r.stored(Progress::coins), Progress::coins.fallback + 100);
    EXPECT_EQ(r.text(card(0, "Button/label")), "Done");
    for (int day = 1; day < 7; ++day) EXPECT_EQ(r.text(card(day, "Button/label")), "LOCKED") << day;

    // The game closed and started again the same day: still nothing more.
    r.newScript();
    claimEveryCard(r, kMenuTap);
    ASSERT_TRUE(r.run(360, monday));
    EXPECT_EQ(r.stored(Progress::coins), Progress::coins.fallback + 100);
    EXPECT_EQ(r.text(card(0, "Button/label")), "Done");
}

TEST(RewardsProgram, TheGiftWeekOverItsEdges) {
    struct Case {
        const char* name;
        const char* clock;
        const char* saved;  // the day the gift was last opened on
        std::array<int, 7> claims;
        std::array<const char*, 7> says;  // before the player presses every card
        int paid;                         // what pressing every card pays
        const char* savedAfter;
    };
    const Case cases[] = {
        {"Sunday to Monday renews the week",
         "2027-01-11T00:05:00",
         "10-01-2027",
         {1, 1, 0, 1, 1, 1, 1},
         {"CLAIM", "LOCKED", "LOCKED", "LOCKED", "LOCKED", "LOCKED", "LOCKED"},
         100,
         "11-01-2027"},
        {"a clock set back a day does not reopen the day before",
         "2027-01-12T09:00:00",
         "13-01-2027",
         {1, 0, 1, 0, 0, 0, 0},
         {"Done", "MISSED", "Done", "LOCKED", "LOCKED", "LOCKED", "LOCKED"},
         0,
         "13-01-2027"},
        {"a save from three weeks ago opens today's card of a new week",
         "2027-01-06T10:00:00",
         "16-12-2026",
         {1, 1, 1, 1, 1, 1, 1},
         {"MISSED", "MISSED", "CLAIM", "LOCKED", "LOCKED", "LOCKED", "LOCKED"},
         220,
         "06-01-2027"},
        {"later the same week: the claims stay, today moves on",
         "2027-01-08T18:00:00",
         "06-01-2027",
         {0, 0, 1, 0, 0, 0, 0},
         {"MISSED", "MISSED", "Done", "MISSED", "CLAIM", "LOCKED", "LOCKED"},
         250,
         "08-01-2027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameProgramRun r(std::to_string(&c - cases));
        r.prepareSave([&](engine::Store& s) {
            Progress::write(s, Progress::firstTime, 1);
            Progress::write(s, Progress::dateTime, c.saved);
            for (int day = 0; day < 7; ++day)
                Progress::writeClaim(s, day, c.claims[static_cast<size_t>(day)]);
        });
        r.tap(kMenuTap, kGiftButton);
        ASSERT_TRUE(r.run(200, std::string("--clock ") + c.clock));
        for (int day = 0; day < 7; ++day) {
            EXPECT_EQ(r.text(card(day, "Button/label")), c.says[static_cast<size_t>(day)]) << day;
        }
        r.newScript();
        claimEveryCard(r, kMenuTap);
        ASSERT_TRUE(r.run(360, std::string("--clock ") + c.clock));
        EXPECT_EQ(r.stored(Progress::coins), Progress::coins.fallback + c.paid);
        EXPECT_EQ(r.stored(Progress::dateTime), c.savedAfter);
    }
}

TEST(RewardsProgram, ClaimingWednesdaysCardSavesItsCoinsAndTheCardReopensDone) {
    GameProgramRun r;
    r.prepareSave([](engine::Store& s) { Progress::write(s, Progress::coins, 500); });
    r.tap(kMenuTap, kGiftButton);
    r.tap(220, {78, 15});     // Wednesday's claim button
    r.tap(280, {310, 346});   // the close button
    r.tap(340, kGiftButton);  // and open it again
    ASSERT_TRUE(r.run(380, kWednesday));
    ASSERT_TRUE(r.shown("Canvas/panelDailyGift"));
    EXPECT_EQ(r.text(card(2, "Image/amount")), "220");
    EXPECT_EQ(r.text(card(2, "Button/label")), "Done");
    EXPECT_TRUE(r.shown(card(2, "Image/tick")));
    EXPECT_EQ(r.stored(Progress::coins), 500 + 220);
    EXPECT_EQ(r.text("Canvas/popups/toastCoin/row/amount"), "220");
    EXPECT_EQ(r.fromSave([](engine::Store& s) { return Progress::readClaim(s, 2); }), 1);
}

// The slot label nearest the pointer's direction from the disc's centre.
std::string labelUnderPointer(const GameProgramRun& r, const std::string& wheel) {
    auto at = [&](const std::string& path) {
        const auto& p = (*r.object(path))["position"];
        return engine::Vec2{p[0].get<float>(), p[1].get<float>()};
    };
    const engine::Vec2 centre = at(wheel + "/diaquay");
    const engine::Vec2 up = (at(wheel + "/layquay") - centre).normalized();
    std::string best;
    float bestDot = -2;
    for (int i = 0; i < 8; ++i) {
        const std::string slot = wheel + "/diaquay/slot" + std::to_string(i);
        const engine::Vec2 dir = (at(slot) - centre).normalized();
        const float d = dir.x * up.x + dir.y * up.y;
        if (d > bestDot) {
            bestDot = d;
            best = r.text(slot);
        }
    }
    return best;
}

TEST(RewardsProgram, AFreeSpinPaysTheAmountUnderThePointerAndStartsTheCooldown) {
    const char* const screen = "Canvas/panelSpindaily";
    const std::string wheel = std::string(screen) + "/wheel";
    // Different seeds stop the disc on different slots.
    for (uint64_t seed : {1u, 4u}) {
        SCOPED_TRACE(seed);
        GameProgramRun r(std::to_string(seed));
        r.tap(kMenuTap, kFreeSpinButton);
        r.tap(200, {0, -390});  // the spin button
        if (seed == 1) r.picture(290, "wheel");
        // 4 to 5.35 s of spinning, then the toast for 2.5 s.
        ASSERT_TRUE(r.run(560, kWednesday, seed));
        const nlohmann::json spin = r.component(wheel, "SpinLucky");
        ASSERT_TRUE(spin["isDoneRotate"].get<bool>());
        EXPECT_LT(spin["angle"].get<float>(), -1500);  // it did turn
        const std::string won = labelUnderPointer(r, wheel);
        EXPECT_EQ(r.text("Canvas/popups/toastCoin/row/amount"), won);
        EXPECT_TRUE(r.shown("Canvas/popups/toastCoin"));
        EXPECT_EQ(r.stored(Progress::coins), Progress::coins.fallback + std::stoi(won));
        // Six seconds after the press, of the ten minutes.
        const std::string countdown = r.text(std::string(screen) + "/textCountDown");
        EXPECT_TRUE(countdown.size() == 8 && countdown.rfind("00:09:5", 0) == 0 &&
                    countdown[7] >= '0' && countdown[7] <= '9')
            << countdown;
        EXPECT_TRUE(r.shown(std::string(screen) + "/textCountDown"));
        EXPECT_FALSE(r.shown(std::string(screen) + "/btnSpin"));
        EXPECT_EQ(r.stored(Progress::spined), 1);
        EXPECT_EQ(r.stored(Progress::lastTimeSpin), "06/01/2027:10:00:03");
    }
}

}  // namespace
