// The settings file: the shipped one, and the problems a broken one is refused for.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>

#include "data/GameSettings.h"
#include "engine/AppServices.h"

namespace {

// Reads the real settings file, so editing it can fail this test: switching off testMode or
// choosing another ads mode does.
TEST(GameSettings, TheShippedFileHasASevenDigitGameIdTestModeAndWebAddresses) {
    auto loaded = loadGameSettings(defaultGameSettingsPath());
    ASSERT_TRUE(std::holds_alternative<GameSettings>(loaded))
        << std::get<DataError>(loaded).message;
    const GameSettings& s = std::get<GameSettings>(loaded);
    EXPECT_EQ(s.rewardedVideoGameId.size(), 7u);
    // Together with the length check this means exactly seven digits, since the search finds no
    // other character.
    EXPECT_EQ(s.rewardedVideoGameId.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_TRUE(s.testMode);
    // Uses the application's own address check, so the shipped links are ones it would agree to
    // open.
    EXPECT_TRUE(engine::AppServices::isOpenableAddress(s.storePageAddress));
    EXPECT_TRUE(engine::AppServices::isOpenableAddress(s.moreGamesAddress));
    EXPECT_EQ(s.ads, AdsMode::Finished);
}

// A valid file with `field` replaced by `value` (nullptr: the field left out).
std::string settingsWith(const std::string& field, const char* value) {
    // The values are raw JSON text, quotes included, which lets a case put in a number or an array
    // where a string belongs.
    const std::pair<const char*, const char*> fields[] = {
        {"rewardedVideoGameId", R"("1234567")"},
        {"testMode", "true"},
        {"storePageAddress", R"("https://example.com/store")"},
        {"moreGamesAddress", R"("http://example.com/games")"},
        {"ads", R"("skipped")"},
        {"boosterPrices", R"({"tripleArrow": 11, "shield": 22, "fire": 33, "fullHealth": 44})"},
    };
    std::string text = "{";
    for (const auto& [name, v] : fields) {
        // A name that matches no entry leaves the text complete; a match with a null value drops
        // that field.
        const char* use = field == name ? value : v;
        if (!use) continue;
        // The text holds more than the opening brace only once a field has been written. Testing
        // the length instead of the position keeps the commas right even when the first field is
        // left out.
        if (text.size() > 1) text += ", ";
        text += "\"" + std::string(name) + "\": " + use;
    }
    return text + "}";
}

TEST(GameSettings, AValidFileIsReadFieldByField) {
    auto loaded = parseGameSettings(settingsWith("", nullptr), "settings.json");
    ASSERT_TRUE(std::holds_alternative<GameSettings>(loaded))
        << std::get<DataError>(loaded).message;
    const GameSettings& s = std::get<GameSettings>(loaded);
    EXPECT_EQ(s.rewardedVideoGameId, "1234567");
    EXPECT_EQ(s.storePageAddress, "https://example.com/store");
    EXPECT_EQ(s.moreGamesAddress, "http://example.com/games");
    EXPECT_EQ(s.ads, AdsMode::Skipped);
    // The order is triple arrow, shield, fire, full health. Four different prices make a swapped
    // pair visible.
    EXPECT_EQ(s.boosterPrices, (std::array<int, 4>{11, 22, 33, 44}));
    // The ads mode may be left out: videos then play. Left out, the booster prices are
    // the game's own.
    auto noPrices = parseGameSettings(settingsWith("boosterPrices", nullptr), "settings.json");
    ASSERT_TRUE(std::holds_alternative<GameSettings>(noPrices));
    // Compared with a default-constructed record instead of numbers, so changing the default
    // prices needs no change here.
    EXPECT_EQ(std::get<GameSettings>(noPrices).boosterPrices, GameSettings{}.boosterPrices);
    auto plain = parseGameSettings(settingsWith("ads", nullptr), "settings.json");
    ASSERT_TRUE(std::holds_alternative<GameSettings>(plain));
    EXPECT_EQ(std::get<GameSettings>(plain).ads, AdsMode::Finished);
}

TEST(GameSettings, ABrokenFileIsRefusedNamingTheField) {
    // One field is replaced or dropped per case while the others stay valid, so the refusal must
    // come from that field.
    struct Case {
        const char* field;
        const char* value;  // nullptr: missing
        const char* expected;
    };
    // Some rows fix the wording, others only that the field is named. The game id is tried one
    // digit short, one too long, with a letter, and as a number of the right length. Prices fail
    // at 0 and at 100001, and a price object without fullHealth is refused, although the whole
    // object may be left out.
    const Case cases[] = {
        {"rewardedVideoGameId", R"("123456")",
         "rewardedVideoGameId: expected a string of 7 digits"},
        {"rewardedVideoGameId", R"("12345678")", "rewardedVideoGameId"},
        {"rewardedVideoGameId", R"("12a4567")", "rewardedVideoGameId"},
        {"rewardedVideoGameId", "1234567", "rewardedVideoGameId: expected a string"},
        {"rewardedVideoGameId", nullptr, "rewardedVideoGameId"},
        {"testMode", R"("yes")", "testMode"},
        {"storePageAddress", R"("market://details?id=x")", "storePageAddress: expected an http"},
        {"storePageAddress", R"("javascript:void")", "storePageAddress"},
        {"moreGamesAddress", R"("file:///etc/passwd")", "moreGamesAddress"},
        {"moreGamesAddress", R"("https://user@evil.example/")", "moreGamesAddress"},
        {"moreGamesAddress", nullptr, "moreGamesAddress"},
        {"ads", R"("always")", "ads: unknown ads mode"},
        {"ads", "3", "ads"},
        {"boosterPrices", R"({"tripleArrow": 0, "shield": 40, "fire": 50, "fullHealth": 60})",
         "boosterPrices.tripleArrow: 0 is out of range"},
        {"boosterPrices", R"({"tripleArrow": 50, "shield": 40, "fire": 100001, "fullHealth": 6})",
         "boosterPrices.fire"},
        {"boosterPrices", R"({"tripleArrow": 50, "shield": 40, "fire": 50})", "fullHealth"},
        {"boosterPrices", R"({"tripleArrow": 50, "shield": "40", "fire": 50, "fullHealth": 6})",
         "boosterPrices.shield"},
        {"boosterPrices", "[50, 40, 50, 60]", "boosterPrices"},
    };
    for (const Case& c : cases) {
        // Adds the field and its value to any failure below. The null check is needed because a
        // missing field has no text to append.
        SCOPED_TRACE(std::string(c.field) + " = " + (c.value ? c.value : "(missing)"));
        auto loaded = parseGameSettings(settingsWith(c.field, c.value), "settings.json");
        // Stops the test at the first file that is wrongly accepted, as there is no error to read
        // from it.
        ASSERT_TRUE(std::holds_alternative<DataError>(loaded));
        const std::string& message = std::get<DataError>(loaded).message;
        EXPECT_NE(message.find("settings.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // The ads mode and the booster prices are absent too, but both are optional. The unknown
    // adUnit is therefore the only reason to refuse this text.
    auto extra = parseGameSettings(R"({"rewardedVideoGameId": "1234567", "testMode": true,
        "storePageAddress": "https://a.example", "moreGamesAddress": "https://b.example",
        "adUnit": "x"})",
                                   "settings.json");
    ASSERT_TRUE(std::holds_alternative<DataError>(extra));
    EXPECT_NE(std::get<DataError>(extra).message.find("adUnit"), std::string::npos);
}

}  // namespace
