/*
 * Turns the settings JSON into a checked GameSettings value, or into the first problem found. Both
 * entry points parse their input and hand the document to fromJson, which fills a default-built
 * GameSettings through one DataReader. That reader holds the error state: once a check fails,
 * later reads do nothing, and the partly filled settings are dropped in favour of the error.
 */
#include "data/GameSettings.h"

#include <algorithm>
#include <cctype>

#include "data/AssetDir.h"
#include "data/DataReader.h"
#include "engine/WebAddress.h"

using nlohmann::json;

namespace {

// True for an empty string too, so the caller tests the length as well.
bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The string read returns false when a problem is already recorded, so the address check runs only
// on text just read from this field.
void address(datafile::DataReader& r, const json& root, std::string_view key, std::string& out) {
    if (!r.string(root, "", key, /*required=*/true, out)) return;
    if (!engine::isOpenableWebAddress(out)) {
        r.fail(key, "expected an http:// or https:// web address, got " + datafile::inQuotes(out));
    }
}

void boosterPrices(datafile::DataReader& r, const json& prices, GameSettings& s) {
    constexpr std::string_view path = "boosterPrices";
    // Same order as GameSettings::boosterPrices, since one index serves both: keys[1], shield,
    // goes with the default of 40.
    static constexpr std::array<std::string_view, 4> keys{"tripleArrow", "shield", "fire",
                                                          "fullHealth"};
    if (!r.object(prices, path, {keys[0], keys[1], keys[2], keys[3]})) return;
    for (size_t i = 0; i < keys.size(); ++i) {
        int price = s.boosterPrices[i];
        // The group may be left out of the file, but once present it must give all four prices.
        if (!r.integer(prices, path, keys[i], /*required=*/true, price)) return;
        // A price of 0 under shield is reported at boosterPrices.shield as "0 is out of range (1
        // to 100000)".
        if (price < 1 || price > kMaxBoosterPrice) {
            r.fail(datafile::member(path, keys[i]), std::to_string(price) +
                                                        " is out of range (1 to " +
                                                        std::to_string(kMaxBoosterPrice) + ")");
            return;
        }
        s.boosterPrices[i] = price;
    }
}

DataResult<GameSettings> fromJson(const json& root, std::string_view source) {
    datafile::DataReader r{std::string(source)};
    GameSettings s;
    if (r.object(root, "",
                 {"rewardedVideoGameId", "testMode", "storePageAddress", "moreGamesAddress", "ads",
                  "boosterPrices"})) {
        if (r.string(root, "", "rewardedVideoGameId", /*required=*/true, s.rewardedVideoGameId) &&
            (s.rewardedVideoGameId.size() != kGameIdDigits || !allDigits(s.rewardedVideoGameId))) {
            r.fail("rewardedVideoGameId", "expected a string of " + std::to_string(kGameIdDigits) +
                                              " digits, got " +
                                              datafile::inQuotes(s.rewardedVideoGameId));
        }
        r.boolean(root, "", "testMode", true, s.testMode);
        address(r, root, "storePageAddress", s.storePageAddress);
        address(r, root, "moreGamesAddress", s.moreGamesAddress);
        // Starts as the default mode's name: when the field is absent, string() still returns true
        // and this name is looked up instead.
        std::string ads = adsModeName(s.ads);
        if (r.string(root, "", "ads", /*required=*/false, ads)) {
            if (auto mode = adsModeFromName(ads)) {
                s.ads = *mode;
            } else {
                r.fail("ads", "unknown ads mode " + datafile::inQuotes(ads) +
                                  " (expected finished, skipped, failed or none)");
            }
        }
    }
    if (r.ok() && root.contains("boosterPrices")) boosterPrices(r, root["boosterPrices"], s);
    if (!r.ok()) return r.error();
    return s;
}

}  // namespace

std::string defaultGameSettingsPath() {
    return assetDir() + "/data/settings.json";
}

DataResult<GameSettings> loadGameSettings(const std::string& path) {
    auto parsed = datafile::readJsonFile(path);
    if (auto* err = std::get_if<DataError>(&parsed)) return *err;
    return fromJson(std::get<json>(parsed), path);
}

DataResult<GameSettings> parseGameSettings(std::string_view text, std::string_view source) {
    auto parsed = datafile::parseJsonText(text, source);
    if (auto* err = std::get_if<DataError>(&parsed)) return *err;
    return fromJson(std::get<json>(parsed), source);
}
