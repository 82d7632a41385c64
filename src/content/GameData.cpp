#include "content/GameData.h"

#include <cstdlib>
#include <optional>
#include <variant>

#include "engine/Log.h"

namespace content {
namespace {

std::optional<DataLevel>& levels() {
    static std::optional<DataLevel> value;
    return value;
}
std::optional<DataBow>& bows() {
    static std::optional<DataBow> value;
    return value;
}
std::optional<GameSettings>& settings() {
    static std::optional<GameSettings> value;
    return value;
}
std::optional<AdsMode>& adsOverride() {
    static std::optional<AdsMode> value;
    return value;
}

void ensureLoaded() {
    if (levels() && bows() && settings()) return;
    std::string error;
    if (!loadGameData(error)) LOG_ERROR("%s", error.c_str());
}

}  // namespace

std::string levelsPath() {
    const char* dir = std::getenv("ARCHER_DATA_DIR");
    return dir && *dir ? std::string(dir) + "/levels.json" : defaultDataLevelPath();
}

std::string bowsPath() {
    const char* dir = std::getenv("ARCHER_DATA_DIR");
    return dir && *dir ? std::string(dir) + "/bows.json" : defaultDataBowPath();
}

std::string settingsPath() {
    const char* dir = std::getenv("ARCHER_DATA_DIR");
    return dir && *dir ? std::string(dir) + "/settings.json" : defaultGameSettingsPath();
}

bool loadGameData(std::string& error) {
    auto lv = loadDataLevel(levelsPath());
    if (auto* e = std::get_if<DataError>(&lv)) {
        error = e->message;
        return false;
    }
    auto bw = loadDataBow(bowsPath());
    if (auto* e = std::get_if<DataError>(&bw)) {
        error = e->message;
        return false;
    }
    auto st = loadGameSettings(settingsPath());
    if (auto* e = std::get_if<DataError>(&st)) {
        error = e->message;
        return false;
    }
    levels() = std::move(std::get<DataLevel>(lv));
    bows() = std::move(std::get<DataBow>(bw));
    settings() = std::move(std::get<GameSettings>(st));
    if (adsOverride()) settings()->ads = *adsOverride();
    return true;
}

DataLevel& dataLevel() {
    ensureLoaded();
    if (!levels()) levels() = DataLevel{{Level{{RAMPINFO{}}}}};
    return *levels();
}

DataBow& dataBow() {
    ensureLoaded();
    if (!bows()) {
        DataBow fallback;
        BowInfo b;
        b.atk = 30;
        b.isBough = true;
        fallback.arrInfoBow.assign(10, b);
        bows() = std::move(fallback);
    }
    return *bows();
}

GameSettings& gameSettings() {
    ensureLoaded();
    if (!settings()) {
        settings() = GameSettings{};
        if (adsOverride()) settings()->ads = *adsOverride();
    }
    return *settings();
}

void overrideAdsMode(AdsMode mode) {
    adsOverride() = mode;
    if (settings()) settings()->ads = mode;
}

}  // namespace content
