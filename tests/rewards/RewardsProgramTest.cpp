// The daily gift and the free spin as a player meets them in the real program, headless,
// with the game's clock started on a Wednesday: taps in screen pixels, the cards, the toast
// and the countdown read from the scene dump, the coins from the save.

#include <gtest/gtest.h>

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
        const bool open = day == 2;
        EXPECT_EQ(r.text(card(day, "Button/label")) == "Done", !open);
        EXPECT_EQ(r.shown(card(day, "Image/tick")), !open);
        EXPECT_EQ(r.shown(card(day, "reached")), day <= 2);  // Monday to today lit
    }
    EXPECT_EQ(r.stored(Progress::firstTime), 1);
    EXPECT_EQ(r.stored(Progress::dateTime), "06-01-2027");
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
