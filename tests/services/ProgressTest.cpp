#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Store.h"
#include "services/Progress.h"

namespace {

TEST(Progress, FreshInstallDefaults) {
    const engine::Store store = engine::Store::inMemory();
    struct Case {
        Progress::IntKey key;
        int expected;
    };
    const Case ints[] = {{Progress::level, 0},           {Progress::tripleArrow, 1},
                         {Progress::shield, 1},          {Progress::plusHP, 1},
                         {Progress::firer, 1},           {Progress::coinsGameScreen, 200},
                         {Progress::coinsShop, 300},     {Progress::score, 0},
                         {Progress::rated, 0},           {Progress::watched, 0},
                         {Progress::spined, 0},          {Progress::firstTime, 0}};
    for (const Case& c : ints) {
        SCOPED_TRACE(std::string(c.key.name));
        EXPECT_EQ(Progress::read(store, c.key), c.expected);
    }
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::music), 0.5f);
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::sound), 0.5f);
    EXPECT_EQ(Progress::read(store, Progress::lastTimeWatchAds), "13/10/2019:18:00:00");
    EXPECT_EQ(Progress::read(store, Progress::lastTimeSpin), "13/10/2019:18:00:00");
    EXPECT_EQ(Progress::read(store, Progress::dateTime), "11-10-2019");
    for (int day = 0; day < 7; ++day) EXPECT_EQ(Progress::readClaim(store, day), 0);
}

TEST(Progress, EveryWriteIsSavedAndTheTwoCoinReadersShareOneKey) {
    const auto dir = std::filesystem::temp_directory_path() / "archer-progress-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "progress.db";
    {
        engine::Store store = engine::Store::open(file);
        Progress::write(store, Progress::coinsGameScreen, 150);
        Progress::write(store, Progress::music, 0.25f);
        Progress::write(store, Progress::dateTime, "01-02-2027");
        Progress::writeClaim(store, 3, 1);
        EXPECT_FALSE(store.hasPendingWrites());
    }
    const engine::Store again = engine::Store::open(file);
    EXPECT_EQ(Progress::read(again, Progress::coinsShop), 150);
    EXPECT_FLOAT_EQ(Progress::read(again, Progress::music), 0.25f);
    EXPECT_EQ(Progress::read(again, Progress::dateTime), "01-02-2027");
    EXPECT_EQ(Progress::claimKeyName(3), "claim3");
    EXPECT_EQ(Progress::readClaim(again, 3), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
