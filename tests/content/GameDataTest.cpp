// The data assets belong to a runtime: each runtime reads or is handed its own copy, and
// what one run changes in memory (the bow shop) is not seen by another.

#include <gtest/gtest.h>

#include <string>

#include "content/Game.h"
#include "content/GameData.h"
#include "engine/Runtime.h"

namespace {

TEST(GameData, EachRuntimeHasItsOwnCopyOfTheAssets) {
    std::string error;
    auto shipped = content::GameData::read(error);
    ASSERT_TRUE(shipped.has_value()) << error;
    ASSERT_GT(shipped->bows.arrInfoBow.size(), 1u);
    const int shippedBow = shipped->bows.currentBow;

    engine::Runtime a{game::runtimeConfig()};
    engine::Runtime b{game::runtimeConfig()};
    content::dataBow(a).currentBow = shippedBow + 1;  // as the shop does when a bow is equipped
    content::dataBow(a).arrInfoBow[0].atk = 999;
    EXPECT_EQ(content::dataBow(b).currentBow, shippedBow);
    EXPECT_EQ(content::dataBow(b).arrInfoBow[0].atk, shipped->bows.arrInfoBow[0].atk);
    EXPECT_NE(&content::dataBow(a), &content::dataBow(b));
    EXPECT_NE(&content::dataLevel(a), &content::dataLevel(b));
    // Read once per runtime: the same object on every call.
    EXPECT_EQ(&content::dataBow(a), &content::dataBow(a));
    EXPECT_EQ(content::dataBow(a).currentBow, shippedBow + 1);
    {
        // A runtime that is gone takes its copy with it: a new one starts from the files.
        engine::Runtime c{game::runtimeConfig()};
        content::dataBow(c).currentBow = shippedBow + 1;
    }
    engine::Runtime d{game::runtimeConfig()};
    EXPECT_EQ(content::dataBow(d).currentBow, shippedBow);
}

TEST(GameData, AssetsHandedOverAreTheOnesUsed) {
    std::string error;
    auto assets = content::GameData::read(error);
    ASSERT_TRUE(assets.has_value()) << error;
    assets->levels.levels.resize(1);
    assets->bows.currentBow = 3;
    engine::Runtime rt{game::runtimeConfig()};
    content::GameData::of(rt).use(std::move(*assets));
    EXPECT_EQ(content::dataLevel(rt).levels.size(), 1u);
    EXPECT_EQ(content::dataBow(rt).currentBow, 3);
}

}  // namespace
