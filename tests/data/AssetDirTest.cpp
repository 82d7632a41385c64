// Where the game finds its assets: an installed program (bin/archer-duel beside
// share/archer-duel holding the data) reads the installed folder; a program in a build
// folder, like this test's, reads the source tree's.

#include "data/AssetDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetDir, AnInstalledProgramReadsTheAssetsInstalledBesideIt) {
    const testsupport::TempFolder root("asset-dir");
    const fs::path prefix = root.path() / "usr";
    fs::create_directories(prefix / "bin");
    std::ofstream(prefix / "bin" / "archer-duel") << "";
    const std::string exe = (prefix / "bin" / "archer-duel").string();

    EXPECT_EQ(installedAssetDir(exe), "") << "no share/archer-duel yet";
    fs::create_directories(prefix / "share" / "archer-duel" / "data");
    EXPECT_EQ(installedAssetDir(exe), "") << "a folder without the level data is not the assets";
    std::ofstream(prefix / "share" / "archer-duel" / "data" / "levels.json") << "{}";
    EXPECT_EQ(fs::path(installedAssetDir(exe)), prefix / "share" / "archer-duel");
    EXPECT_EQ(installedAssetDir(""), "");
}

TEST(AssetDir, AProgramInItsBuildFolderReadsTheSourceTree) {
    EXPECT_EQ(assetDir(), ARCHER_ASSET_DIR);
    EXPECT_TRUE(fs::is_regular_file(fs::path(assetDir()) / "data" / "levels.json"));
}

}  // namespace
