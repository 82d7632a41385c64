// The daily gift with the wall clock pinned: the first week of a fresh install, the weekly
// renewal, today's claim that pays its coins once and shows "Done", missed and locked days,
// and the cards lit up to today.

#include "rewards/DailyGift.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "RewardFixture.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"

namespace {

using engine::DateTime;
using rewardtest::RewardScene;
using rewardtest::textOf;

// Each test pins the clock, may store an earlier week, starts the scene, opens the gift panel,
// then compares the store with what the cards show. The cards are reached by child index, Monday 0
// to Sunday 6, and a stored claim of 0 means still open while 1 means closed. An earlier week has
// to be in the store before the panel opens, since opening runs the set-up that decides whether to
// renew.
engine::GameObject& card(RewardScene& s, int day) {
    return *s.cs().panelDailyGift->getComponent<DailyGift>()->listDayOfWeek->child(
        static_cast<size_t>(day));
}
// The card's own third child. The tick is also a third child, but of the card's "Image", so the
// two must not be swapped.
bool lit(RewardScene& s, int day) {
    return card(s, day).child(2)->activeSelf();
}
bool ticked(RewardScene& s, int day) {
    return card(s, day).find("Image")->child(2)->activeSelf();
}
// Tests compare this only with "Done", so the caption of an open card is left free to change.
std::string buttonText(RewardScene& s, int day) {
    return textOf(card(s, day).find("Button")->child(0));
}
// Reads the store and not the card, so a test can tell a claim that was saved from one that is
// merely shown.
int claim(RewardScene& s, int day) {
    return Progress::readClaim(s.rt.store(), day);
}

void openGift(RewardScene& s) {
    s.cs().clickShowDailyGift();
    s.frame();  // the set-up runs before the screen's first frame
}

// The stored state of a week that was renewed before: the anchor date and the claims.
void storeWeek(RewardScene& s, const std::string& anchor, const std::array<int, 7>& claims) {
    // A firstTime of 1 is what a fresh install holds after its first opening. Writing it here
    // makes the set-up judge the anchor date instead of treating the player as new.
    engine::Store& st = s.rt.store();
    Progress::write(st, Progress::firstTime, 1);
    Progress::write(st, Progress::dateTime, anchor);
    for (int i = 0; i < 7; ++i) Progress::writeClaim(st, i, claims[static_cast<size_t>(i)]);
}

struct FreshCase {
    DateTime now;
    int today;  // Monday 0 ... Sunday 6
    const char* stored;
};

// What each card's button says, Monday first: today's open card "CLAIM", the days before it
// "MISSED" or "Done", the days after it "LOCKED".
std::array<std::string, 7> says(RewardScene& s) {
    std::array<std::string, 7> out;
    for (int day = 0; day < 7; ++day) out[static_cast<size_t>(day)] = buttonText(s, day);
    return out;
}
bool canPress(RewardScene& s, int day) {
    return card(s, day).find("Button")->getComponent<engine::Button>()->interactable();
}

TEST(DailyGiftTest, FreshInstallOpensTodaysCardMissesThePastLocksTheRestAndAnchorsToday) {
    const FreshCase cases[] = {
        {{2019, 10, 14, 9, 0, 0}, 0, "14-10-2019"},  // the first Monday after the default
        {{2019, 10, 16, 23, 59, 59}, 2, "16-10-2019"},
        {{2019, 10, 20, 0, 0, 0}, 6, "20-10-2019"},  // a Sunday
        {{2027, 1, 6, 10, 0, 0}, 2, "06-01-2027"},   // a Wednesday years on
    };
    for (const FreshCase& c : cases) {
        SCOPED_TRACE(c.stored);
        RewardScene s(c.now);
        s.start();
        openGift(s);
        EXPECT_EQ(Progress::read(s.rt.store(), Progress::firstTime), 1);
        EXPECT_EQ(Progress::read(s.rt.store(), Progress::dateTime), c.stored);
        for (int day = 0; day < 7; ++day) {
            SCOPED_TRACE(day);
            EXPECT_EQ(claim(s, day), 0);  // nothing claimed that was not
            EXPECT_FALSE(ticked(s, day));
            EXPECT_EQ(buttonText(s, day), day < c.today    ? "MISSED"
                                          : day == c.today ? "CLAIM"
                                                           : "LOCKED");
            EXPECT_EQ(canPress(s, day), day == c.today);
            EXPECT_EQ(lit(s, day), day <= c.today);
        }
    }
}

TEST(DailyGiftTest, CardsShowTheirAmountsMondayFirst) {
    RewardScene s({2019, 10, 16, 10, 0, 0});
    s.start();
    openGift(s);
    const std::array<const char*, 7> amounts{"100", "120", "220", "240", "250", "260", "300"};
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(textOf(card(s, day).find("Image")->child(1)), amounts[static_cast<size_t>(day)]);
    }
}

// 6 January 2027 is a Wednesday, so card 2 is the open one and pays 220.
TEST(DailyGiftTest, ClaimingPaysTheCardsCoinsSavedAndShowsDone) {
    RewardScene s({2027, 1, 6, 10, 0, 0});
    s.start();
    const int before = s.cs().coins;
    openGift(s);
    s.tap(*card(s, 2).find("Button"));
    EXPECT_EQ(claim(s, 2), 1);
    EXPECT_TRUE(ticked(s, 2));
    EXPECT_EQ(buttonText(s, 2), "Done");
    // The coins the toast announces reach the one balance, shown and stored.
    EXPECT_EQ(s.cs().coins, before + 220);
    // The running count, the stored count and the label are checked separately, because updating
    // one does not prove the others followed.
    EXPECT_EQ(s.storedCoins(), before + 220);
    EXPECT_EQ(s.cs().textCoins->text(), std::to_string(before + 220));

    // A second tap on the claimed card pays nothing more.
    s.tap(*card(s, 2).find("Button"));
    EXPECT_EQ(s.storedCoins(), before + 220);

    // Reopened after a reload, later the same day: the card still reads "Done".
    s.cs().clickHome();
    s.frame();
    s.frame();
    openGift(s);
    EXPECT_EQ(buttonText(s, 2), "Done");
    EXPECT_TRUE(ticked(s, 2));
    EXPECT_EQ(s.storedCoins(), before + 220);
}

TEST(DailyGiftTest, ALaterOpeningInTheSameWeekKeepsItsClaimsAndMovesTodayOn) {
    // Last opened on Tuesday 15 October with Monday, Tuesday and Thursday claimed (Thursday
    // by an earlier version, which let a later day be claimed); opened again on Thursday and
    // on Sunday.
    struct Case {
        DateTime now;
        const char* saved;
        std::array<const char*, 7> says;
    };
    const Case cases[] = {
        {{2019, 10, 17, 8, 0, 0},
         "17-10-2019",
         {"Done", "Done", "MISSED", "Done", "LOCKED", "LOCKED", "LOCKED"}},
        {{2019, 10, 20, 23, 0, 0},
         "20-10-2019",
         {"Done", "Done", "MISSED", "Done", "MISSED", "MISSED", "CLAIM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        RewardScene s(c.now);
        storeWeek(s, "15-10-2019", {1, 1, 0, 1, 0, 0, 0});
        s.start();
        openGift(s);
        EXPECT_EQ(Progress::read(s.rt.store(), Progress::dateTime), c.saved);
        const std::array<int, 7> expected{1, 1, 0, 1, 0, 0, 0};
        for (int day = 0; day < 7; ++day) {
            SCOPED_TRACE(day);
            EXPECT_EQ(claim(s, day), expected[static_cast<size_t>(day)]);
            EXPECT_EQ(buttonText(s, day), c.says[static_cast<size_t>(day)]);
            EXPECT_EQ(ticked(s, day), expected[static_cast<size_t>(day)] == 1);
        }
    }
}

TEST(DailyGiftTest, AWeekOpenedOnItsMondayIsNotRenewedAgainThatDay) {
    // Opened and claimed on Monday 14 October; opened again the same evening.
    RewardScene s({2019, 10, 14, 18, 0, 0});
    storeWeek(s, "14-10-2019", {1, 0, 0, 0, 0, 0, 0});
    s.start();
    openGift(s);
    EXPECT_EQ(claim(s, 0), 1);
    EXPECT_EQ(buttonText(s, 0), "Done");
    EXPECT_FALSE(canPress(s, 0));
    for (int day = 1; day < 7; ++day) EXPECT_EQ(buttonText(s, day), "LOCKED") << day;
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::dateTime), "14-10-2019");
}

TEST(DailyGiftTest, OnlyTodaysCardPaysAndOnlyOnce) {
    RewardScene s({2019, 10, 16, 12, 0, 0});  // a Wednesday
    storeWeek(s, "14-10-2019", {0, 0, 0, 0, 0, 0, 0});
    s.start();
    const int before = s.storedCoins();
    openGift(s);
    // A missed day and a day to come have no handler, whatever reaches their button.
    for (int day : {0, 1, 3, 6}) {
        card(s, day).find("Button")->getComponent<engine::Button>()->onClick.emit();
        EXPECT_EQ(claim(s, day), 0) << day;
    }
    EXPECT_EQ(s.storedCoins(), before);
    auto& today = *card(s, 2).find("Button")->getComponent<engine::Button>();
    today.onClick.emit();
    today.onClick.emit();
    EXPECT_EQ(s.storedCoins(), before + 220);
    EXPECT_EQ(says(s)[2], "Done");
}

// Exactly seven days separate the two Wednesdays. Unlike a fresh install, a renewal also opens
// Thursday to Sunday, although their cards stay unlit.
TEST(DailyGiftTest, AWednesdayOfANewWeekOpensAllSevenAndLightsMondayToWednesday) {
    RewardScene s({2019, 10, 23, 12, 0, 0});
    storeWeek(s, "16-10-2019", {1, 1, 1, 1, 1, 1, 1});
    s.start();
    openGift(s);
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::dateTime), "23-10-2019");
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(claim(s, day), 0);
        EXPECT_FALSE(ticked(s, day));
        EXPECT_EQ(lit(s, day), day <= 2);
    }
}

TEST(DailyGiftTest, SetUpRunsOncePerLoadSoAClaimSurvivesHidingAndShowing) {
    RewardScene s({2019, 10, 23, 12, 0, 0});
    storeWeek(s, "16-10-2019", {1, 1, 1, 1, 1, 1, 1});
    s.start();
    openGift(s);
    card(s, 2).find("Button")->getComponent<engine::Button>()->onClick.emit();
    s.cs().panelDailyGift->setActive(false);
    s.frame();
    openGift(s);
    EXPECT_EQ(claim(s, 2), 1);
    EXPECT_EQ(buttonText(s, 2), "Done");
    EXPECT_EQ(claim(s, 1), 0);
    EXPECT_EQ(buttonText(s, 1), "MISSED");
}

// The stored text is year first, while the anchor is kept day first. Read as Tuesday 15 October it
// would fall in the current week and leave every claim at 1, so the zeros prove it was rejected.
// With firstTime already 1, all seven cards open and not just today's.
TEST(DailyGiftTest, AnUnreadableStoredDateCountsAsNeverRenewed) {
    RewardScene s({2019, 10, 16, 12, 0, 0});
    storeWeek(s, "2019-10-15", {1, 1, 1, 1, 1, 1, 1});
    s.start();
    openGift(s);
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::dateTime), "16-10-2019");
    for (int day = 0; day < 7; ++day) EXPECT_EQ(claim(s, day), 0) << day;
}

// The third case spans minus one and a half days and must give -1, where rounding down would give
// -2. The second is one second short of seven days and still counts as 6.
TEST(DailyGiftTest, DaysBetweenTruncatesTowardZero) {
    struct Case {
        DateTime from, to;
        int days;
    };
    const Case cases[] = {
        {{2019, 10, 7, 0, 0, 0}, {2019, 10, 14, 0, 0, 0}, 7},
        {{2019, 10, 7, 0, 0, 0}, {2019, 10, 13, 23, 59, 59}, 6},
        {{2019, 10, 14, 0, 0, 0}, {2019, 10, 12, 12, 0, 0}, -1},
        {{2019, 12, 30, 0, 0, 0}, {2020, 1, 6, 0, 0, 0}, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyGift::DaysBetween(c.from, c.to), c.days);
}

}  // namespace
