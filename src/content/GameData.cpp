/*
 * Finds, reads and checks the three data files, and keeps one set of assets per runtime. A set
 * arrives either through use() or, if none was given, through ensure(), which each accessor calls
 * before it returns a reference. The --ads mode is held apart from the runtimes, in a process-wide
 * value that is laid over the settings at each read and over the fallback.
 */
#include "content/GameData.h"

#include <cstdlib>
#include <variant>

#include "art/ArcherBows.h"
#include "data/DataReader.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace content {

std::string levelsPath() {
    const char* dir = std::getenv("ARCHER_DATA_DIR");
    // An empty variable counts as unset. With ARCHER_DATA_DIR=/tmp/d the result is
    // /tmp/d/levels.json; whether the file exists shows when it is loaded.
    return dir && *dir ? std::string(dir) + "/levels.json" : defaultDataLevelPath();
}

std::string bowsPath() {
    const char* dir = std::getenv("ARCHER_DATA_DIR");
    return dir && *dir ? std::string(dir) + "/bows.json" : defaultDataBowPath();
}

namespace {

std::optional<AdsMode>& adsOverride() {
    static std::optional<AdsMode> value;
    return value;
}

}  // namespace

std::string settingsPath() {
    const char* dir = std::getenv("ARCHER_DATA_DIR");
    return dir && *dir ? std::string(dir) + "/settings.json" : defaultGameSettingsPath();
}

void overrideAdsMode(AdsMode mode) {
    adsOverride() = mode;
}

// Works through levels, bows and settings in that order and stops at the first problem, so `error`
// holds one message even if several files are bad.
std::optional<GameData::Assets> GameData::read(std::string& error) {
    auto lv = loadDataLevel(levelsPath());
    if (auto* e = std::get_if<DataError>(&lv)) {
        error = e->message;
        return std::nullopt;
    }
    auto bw = loadDataBow(bowsPath());
    if (auto* e = std::get_if<DataError>(&bw)) {
        error = e->message;
        return std::nullopt;
    }
    // The bow file names pictures the game draws; a name it does not draw is a typo that
    // would leave the bow (or its arrows) invisible.
    const DataBow& bows = std::get<DataBow>(bw);
    // `bows` refers into `bw`, which must stay unmoved until the return at the end.
    for (std::size_t i = 0; i < bows.arrInfoBow.size(); ++i) {
        const BowInfo& b = bows.arrInfoBow[i];
        const std::string path = datafile::element("arrInfoBow", i);
        if (!archer::isBowPicture(b.sprite)) {
            error = datafile::makeError(bowsPath(), datafile::member(path, "sprite"),
                                        "no bow picture named " + datafile::inQuotes(b.sprite) +
                                            " (expected " + archer::bowPictureRange() + ")")
                        .message;
            return std::nullopt;
        }
        if (!archer::isArrowPicture(b.spriteArrow)) {
            error =
                datafile::makeError(bowsPath(), datafile::member(path, "spriteArrow"),
                                    "no arrow picture named " + datafile::inQuotes(b.spriteArrow) +
                                        " (expected " + archer::arrowPictureRange() + ")")
                    .message;
            return std::nullopt;
        }
    }
    auto st = loadGameSettings(settingsPath());
    if (auto* e = std::get_if<DataError>(&st)) {
        error = e->message;
        return std::nullopt;
    }
    GameSettings settings = std::move(std::get<GameSettings>(st));
    // The flag wins over the file, but the settings file must still load without an error.
    if (adsOverride()) settings.ads = *adsOverride();
    return Assets{std::move(std::get<DataLevel>(lv)), std::move(std::get<DataBow>(bw)),
                  std::move(settings)};
}

GameData& GameData::of(engine::Runtime& runtime) {
    return runtime.system<GameData>();
}

void GameData::use(Assets assets) {
    assets_ = std::move(assets);
}

void GameData::ensure() {
    // Also true after a failed read, because the fallback is stored as well: the files are tried
    // once and the error is logged once.
    if (assets_) return;
    std::string error;
    if (auto read = GameData::read(error)) {
        assets_ = std::move(*read);
        return;
    }
    LOG_ERROR("%s", error.c_str());
    Assets fallback;
    // One level holding one default RAMPINFO.
    fallback.levels = DataLevel{{Level{{RAMPINFO{}}}}};
    BowInfo b;
    b.atk = 30;
    b.isBough = true;
    // Ten equal entries, so code that picks a bow by an index from 0 to 9 finds one.
    fallback.bows.arrInfoBow.assign(10, b);
    // read() returned no settings to carry the flag, so it is applied again here.
    if (adsOverride()) fallback.settings.ads = *adsOverride();
    assets_ = std::move(fallback);
}

DataLevel& GameData::levels() {
    ensure();
    return assets_->levels;
}

DataBow& GameData::bows() {
    ensure();
    return assets_->bows;
}

GameSettings& GameData::settings() {
    ensure();
    return assets_->settings;
}

}  // namespace content
