// The level and bow files the game ships: they load, and their content keeps the curve the
// game is designed around.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "data/DataBow.h"
#include "data/DataLevel.h"

namespace {

// Each of the two suites loads its shipped file once, into static members that its tests then only
// read. A failed load leaves its message in loadError_, and SetUp turns that into a failure before
// the test body runs. The level tests put questions to single segments through firstLevelWith,
// features and mean, and compare the answers across levels. The bow tests walk the list in file
// order, since a bow's position is its rank in strength and price.
class ShippedLevels : public ::testing::Test {
  protected:
    // googletest calls this once, before the suite's first test, so the file is parsed a single
    // time however many tests run.
    static void SetUpTestSuite() {
        auto result = loadDataLevel(defaultDataLevelPath());
        // get_if gives null unless the result holds a DataError. The message is copied out because
        // result dies with this function.
        if (auto* err = std::get_if<DataError>(&result)) {
            loadError_ = err->message;
        } else {
            data_ = std::get<DataLevel>(std::move(result));
        }
    }
    // An empty loadError_ stands for a good load. A fatal failure here makes googletest skip the
    // body, so no test goes on to index an empty list.
    void SetUp() override { ASSERT_TRUE(loadError_.empty()) << loadError_; }

    static const std::vector<Level>& levels() { return data_.levels; }

    // Index of the first level in which any segment satisfies `has`, or -1.
    static int firstLevelWith(const std::function<bool(const RAMPINFO&)>& has) {
        for (std::size_t i = 0; i < levels().size(); ++i) {
            const auto& r = levels()[i].arrRamps;
            if (std::any_of(r.begin(), r.end(), has)) return static_cast<int>(i);
        }
        // Level 0 is a valid answer, so a miss needs a value outside the index range. Callers must
        // rule out -1 before using the result as an index.
        return -1;
    }

    // An obstacle counts once whatever its kind, and being a boss does not count: a boss with a
    // shield and a saw scores 2.
    static int features(const RAMPINFO& s) {
        return int{s.haveShield} + int{s.haveTripleArrow} + int{s.isEnemyMovingTopDown} +
               int{s.isPlayerMovingTopDown} + int{s.chuongngaivat != CNV::NONE};
    }

    // Mean of f over the segments of levels [from, to).
    static double mean(std::size_t from, std::size_t to,
                       const std::function<double(const RAMPINFO&)>& f) {
        double sum = 0;
        int n = 0;
        for (std::size_t i = from; i < to; ++i) {
            // Segments weigh the same, not levels. Three segments scoring 0 in one level and six
            // scoring 1 in the next give 6 / 9, about 0.67, rather than 0.5.
            for (const RAMPINFO& s : levels()[i].arrRamps) {
                sum += f(s);
                ++n;
            }
        }
        // An empty range gives 0 instead of the NaN that 0.0 / 0 would produce.
        return n > 0 ? sum / n : 0;
    }

    static inline DataLevel data_;
    static inline std::string loadError_;
};

TEST_F(ShippedLevels, EnoughLevelsThatNeverGetShorter) {
    // Fatal, because front() and back() at the end of this test need a list that is not empty.
    ASSERT_GE(levels().size(), 30u);
    for (std::size_t i = 0; i < levels().size(); ++i) {
        EXPECT_GE(levels()[i].arrRamps.size(), 3u) << "level " << i + 1;
        if (i > 0) {
            EXPECT_GE(levels()[i].arrRamps.size(), levels()[i - 1].arrRamps.size())
                << "level " << i + 1 << " is shorter than the one before";
        }
    }
    // With three segments in the first level, the last one needs at least six.
    EXPECT_GE(levels().back().arrRamps.size(), 2 * levels().front().arrRamps.size());
}

TEST_F(ShippedLevels, FirstLevelIsThreePlainDuels) {
    const auto& first = levels().front().arrRamps;
    ASSERT_EQ(first.size(), 3u);
    for (const RAMPINFO& s : first) {
        EXPECT_EQ(features(s), 0);
        EXPECT_FALSE(s.isBoss);
        // Compares the enum's underlying numbers, so this relies on the enemy types being numbered
        // from weak to strong.
        EXPECT_LE(enumValue(s.enemy), enumValue(ENEMYTYPE::E2));
    }
}

TEST_F(ShippedLevels, EachNewThreatArrivesInItsOwnLevel) {
    const std::vector<std::pair<const char*, std::function<bool(const RAMPINFO&)>>> threats = {
        {"shield", [](const RAMPINFO& s) { return s.haveShield; }},
        {"triple arrow", [](const RAMPINFO& s) { return s.haveTripleArrow; }},
        {"boss", [](const RAMPINFO& s) { return s.isBoss; }},
        {"moving enemy", [](const RAMPINFO& s) { return s.isEnemyMovingTopDown; }},
        {"moving player", [](const RAMPINFO& s) { return s.isPlayerMovingTopDown; }},
        {"wooden bar", [](const RAMPINFO& s) { return s.chuongngaivat == CNV::THANHGO; }},
        {"chain", [](const RAMPINFO& s) { return s.chuongngaivat == CNV::XICH; }},
        {"saw blade", [](const RAMPINFO& s) { return s.chuongngaivat == CNV::LUOICUA; }},
        {"twin saw", [](const RAMPINFO& s) { return s.chuongngaivat == CNV::LUOICUA2; }},
    };
    // Holds the first level of each threat seen so far. insert reports false in .second when the
    // level is already taken, which is how two threats arriving together are caught.
    std::set<int> introLevels;
    for (const auto& [name, has] : threats) {
        const int first = firstLevelWith(has);
        // Being above 0 rejects both -1 (never appears) and 0 (already in the first level).
        EXPECT_GT(first, 0) << name << " must appear, and not in the first level";
        EXPECT_TRUE(introLevels.insert(first).second)
            << name << " arrives in level " << first + 1 << " together with another threat";
        // The index is zero-based, so the fifteenth level, index 14, is the latest one allowed.
        EXPECT_LT(first, 15) << name << " arrives too late";
    }
    // A threat is met alone before it is combined with another on one enemy.
    for (const auto& [name, has] : threats) {
        const int first = firstLevelWith(has);
        // A missing threat has already failed above. Casting its -1 to size_t would index far past
        // the end.
        if (first < 0) continue;
        const auto& r = levels()[static_cast<std::size_t>(first)].arrRamps;
        // Cannot return end(): firstLevelWith chose this level because one of its segments
        // matches.
        const auto s = std::find_if(r.begin(), r.end(), has);
        // The threat itself scores 1, so nothing else may be on that segment. A boss scores 0,
        // which leaves it room for one feature.
        EXPECT_LE(features(*s), 1) << name << " is first met combined with another threat";
    }
}

TEST_F(ShippedLevels, BossesCloseLevelsEveryFewLevels) {
    int sinceBoss = 0;
    for (std::size_t i = 0; i < levels().size(); ++i) {
        const auto& r = levels()[i].arrRamps;
        // Leaves out the last segment, the only one that may be a boss. Writing j + 1 avoids
        // subtracting from an unsigned size.
        for (std::size_t j = 0; j + 1 < r.size(); ++j) {
            EXPECT_FALSE(r[j].isBoss) << "level " << i + 1 << ": a boss only closes a level";
        }
        // Counts the levels since the last one closed by a boss. Three plain levels and then a
        // boss give 1, 2, 3, 0 and pass; a fourth plain level would give 4 and fail.
        sinceBoss = r.back().isBoss ? 0 : sinceBoss + 1;
        EXPECT_LT(sinceBoss, 4) << "level " << i + 1 << ": four levels in a row without a boss";
    }
}

TEST_F(ShippedLevels, LaterLevelsAreHarder) {
    const std::size_t n = levels().size();
    // Integer division, so the last third takes the remainder: 32 levels split into 10, 10 and 12.
    const std::size_t third = n / 3;
    const auto featureMean = [](const RAMPINFO& s) { return double(features(s)); };
    const auto typeMean = [](const RAMPINFO& s) { return double(enumValue(s.enemy)); };
    // Averaging over thirds lets a single level be easier than the one before it, as long as the
    // trend rises strictly.
    EXPECT_LT(mean(0, third, featureMean), mean(third, 2 * third, featureMean));
    EXPECT_LT(mean(third, 2 * third, featureMean), mean(2 * third, n, featureMean));
    EXPECT_LT(mean(0, third, typeMean), mean(third, 2 * third, typeMean));
    EXPECT_LT(mean(third, 2 * third, typeMean), mean(2 * third, n, typeMean));
}

TEST_F(ShippedLevels, NoEnemyWearsThePlayersLook) {
    // Sprite set 9 (E10) also dresses the player's archer.
    EXPECT_EQ(firstLevelWith([](const RAMPINFO& s) { return s.enemy == ENEMYTYPE::E10; }), -1);
}

class ShippedBows : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        auto result = loadDataBow(defaultDataBowPath());
        if (auto* err = std::get_if<DataError>(&result)) {
            loadError_ = err->message;
        } else {
            data_ = std::get<DataBow>(std::move(result));
        }
    }
    void SetUp() override { ASSERT_TRUE(loadError_.empty()) << loadError_; }

    static const std::vector<BowInfo>& bows() { return data_.arrInfoBow; }

    static inline DataBow data_;
    static inline std::string loadError_;
};

TEST_F(ShippedBows, FirstBowIsTheOnlyOneOwnedAndIsEquipped) {
    // Fatal, because the checks on bows()[0] below need at least one entry.
    ASSERT_GE(bows().size(), 10u);
    EXPECT_EQ(data_.currentBow, 0);
    for (std::size_t i = 0; i < bows().size(); ++i) {
        EXPECT_EQ(bows()[i].isBough, i == 0) << "bow " << i;
        EXPECT_EQ(bows()[i].numUpgraded, 0) << "bow " << i;
        EXPECT_EQ(bows()[i].numVideoWatched, 0) << "bow " << i;
    }
    EXPECT_EQ(bows()[0].price, 0);
    EXPECT_EQ(bows()[0].numVideo, 0);
}

TEST_F(ShippedBows, StatsAndPricesRise) {
    // Starts at 1 so that each bow has a predecessor. Comparing neighbours is enough to order the
    // whole list.
    for (std::size_t i = 1; i < bows().size(); ++i) {
        const BowInfo& a = bows()[i - 1];
        const BowInfo& b = bows()[i];
        EXPECT_GT(b.atk, a.atk) << "bow " << i;
        EXPECT_GE(b.def, a.def) << "bow " << i;
        EXPECT_GE(b.hp, a.hp) << "bow " << i;
        // Either defence or health may stay level, but not both: 10 and 5 may become 10 and 6, yet
        // never 10 and 5 again.
        EXPECT_GT(b.def + b.hp, a.def + a.hp) << "bow " << i;
        EXPECT_GT(b.price, a.price) << "bow " << i;
    }
}

TEST_F(ShippedBows, FullyUpgradedStatsFitTheShopBars) {
    // The shop draws each stat as a bar of stat / 100; five upgrades add 25.
    for (std::size_t i = 0; i < bows().size(); ++i) {
        const BowInfo& b = bows()[i];
        // With 25 points from upgrades, a base stat of 75 just fills the bar and 76 fails.
        EXPECT_LE(b.atk + 5 * kMaxUpgrades, 100) << "bow " << i;
        EXPECT_LE(b.def + 5 * kMaxUpgrades, 100) << "bow " << i;
        EXPECT_LE(b.hp + 5 * kMaxUpgrades, 100) << "bow " << i;
    }
}

TEST_F(ShippedBows, AFewAreUnlockedByVideoAndPicturesAreDistinct) {
    int byVideo = 0;
    // One set serves bows and arrows alike, so a bow may not share its picture with any arrow
    // either.
    std::set<std::string> pictures;
    for (const BowInfo& b : bows()) {
        byVideo += b.numVideo > 0 ? 1 : 0;
        EXPECT_TRUE(pictures.insert(b.sprite).second) << b.sprite << " used twice";
        EXPECT_TRUE(pictures.insert(b.spriteArrow).second) << b.spriteArrow << " used twice";
    }
    EXPECT_GE(byVideo, 2);
    // The half rounds down: of 11 bows, at most 5 may be unlocked by video.
    EXPECT_LE(byVideo, static_cast<int>(bows().size()) / 2);
}

}  // namespace
