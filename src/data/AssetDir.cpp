/*
 * Finds the asset folder by looking for data/levels.json relative to the running program, and
 * falls back to the compiled-in folder.
 */
#include "data/AssetDir.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string installedAssetDir(const std::string& exe) {
    if (exe.empty()) return {};
    std::error_code ec;
    // The two parent steps drop the file name and then its folder: /usr/bin/game leads to
    // /usr/share/archer-duel.
    const fs::path share = fs::path(exe).parent_path().parent_path() / "share" / "archer-duel";
    if (!fs::is_regular_file(share / "data" / "levels.json", ec)) return {};
    return share.string();
}

const std::string& assetDir() {
    static const std::string dir = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        const std::string installed = ec ? std::string() : installedAssetDir(exe.string());
        return installed.empty() ? std::string(ARCHER_ASSET_DIR) : installed;
    }();
    return dir;
}
