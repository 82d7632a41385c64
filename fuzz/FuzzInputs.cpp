#include "FuzzInputs.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <variant>

#include "content/Game.h"
#include "data/DataBow.h"
#include "data/DataLevel.h"
#include "data/GameSettings.h"
#include "engine/Calendar.h"
#include "engine/DateFormat.h"
#include "engine/InputScript.h"
#include "engine/Store.h"
#include "engine/WebAddress.h"
#include "services/Progress.h"

namespace fuzzinput {
namespace {

template <class T>
bool refusedWithMessage(const DataResult<T>& r, std::string& error) {
    if (const DataError* e = std::get_if<DataError>(&r)) {
        error = e->message.empty() ? std::string("(a refusal without a message)") : e->message;
        return false;
    }
    return true;
}

}  // namespace

bool level(std::string_view bytes, std::string& error) {
    const auto r = parseDataLevel(bytes, "fuzz.json");
    if (!refusedWithMessage(r, error)) return false;
    const DataLevel& data = std::get<DataLevel>(r);
    if (auto e = validateDataLevel(data, "fuzz.json")) {
        error = e->message;
        return false;
    }
    // A level that loads can be looked up for any saved number.
    for (int saved : {-1, 0, 1, 1'000'000, Progress::kMaxCount}) {
        if (levelIndexFor(data, saved) >= data.levels.size()) {
            error = "level index out of range";
            return false;
        }
    }
    return true;
}

bool bow(std::string_view bytes, std::string& error) {
    const auto r = parseDataBow(bytes, "fuzz.json");
    if (!refusedWithMessage(r, error)) return false;
    if (auto e = validateDataBow(std::get<DataBow>(r), "fuzz.json")) {
        error = e->message;
        return false;
    }
    return true;
}

bool settings(std::string_view bytes, std::string& error) {
    const auto r = parseGameSettings(bytes, "settings.json");
    if (!refusedWithMessage(r, error)) return false;
    // Accepted settings hold only what the game can use as it stands.
    const GameSettings& s = std::get<GameSettings>(r);
    if (s.rewardedVideoGameId.size() != kGameIdDigits ||
        s.rewardedVideoGameId.find_first_not_of("0123456789") != std::string::npos) {
        error = "an accepted game id that is not " + std::to_string(kGameIdDigits) + " digits";
        return false;
    }
    if (!engine::isOpenableWebAddress(s.storePageAddress) ||
        !engine::isOpenableWebAddress(s.moreGamesAddress)) {
        error = "an accepted address that would not be opened";
        return false;
    }
    if (adsModeFromName(adsModeName(s.ads)) != s.ads) {
        error = "an accepted ads mode without a name";
        return false;
    }
    return true;
}

bool script(std::string_view bytes, std::string& error) {
    std::istringstream in{std::string(bytes)};
    auto s = engine::InputScript::parse(in, "fuzz.script", error, game::kScriptFormat);
    if (!s) return false;
    // What parses writes out and parses back to the same length.
    std::ostringstream out;
    s->write(out);
    std::istringstream again(out.str());
    std::string error2;
    auto back = engine::InputScript::parse(again, "again.script", error2, game::kScriptFormat);
    if (!back || back->length() != s->length()) {
        error = "a written script does not read back: " + error2;
        return false;
    }
    return true;
}

int store(std::string_view bytes) {
    engine::Store store = engine::Store::inMemory();
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        // The store keeps one type per key: a value that reads as a number is saved as one
        // (an int or a float), as the game would have; anything else as text.
        int i = 0;
        float f = 0;
        if (auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), i);
            ec == std::errc() && p == value.data() + value.size()) {
            store.setInt(key, i);
        } else if (auto [q, ec2] = std::from_chars(value.data(), value.data() + value.size(), f);
                   ec2 == std::errc() && q == value.data() + value.size()) {
            store.setFloat(key, f);
        } else {
            store.setString(key, value);
        }
    }
    int defaults = 0;
    for (const Progress::IntKey& k :
         {Progress::level, Progress::tripleArrow, Progress::shield, Progress::plusHP,
          Progress::firer, Progress::coins, Progress::score, Progress::rated, Progress::watched,
          Progress::spined, Progress::firstTime}) {
        const int v = Progress::read(store, k);
        if (v < k.min || v > k.max) __builtin_trap();
        defaults += v == k.fallback;
        // Counting up from whatever was read never leaves the range.
        for (int delta : {1, -1, Progress::kMaxCount, -Progress::kMaxCount}) {
            const int sum = Progress::addClamped(k, v, delta);
            if (sum < k.min || sum > k.max) __builtin_trap();
        }
    }
    for (const Progress::FloatKey& k : {Progress::music, Progress::sound}) {
        const float v = Progress::read(store, k);
        if (!(v >= k.min && v <= k.max)) __builtin_trap();
        defaults += v == k.fallback;
    }
    for (int day = 0; day < 7; ++day) defaults += Progress::readClaim(store, day) == 0;
    // Clocks the saved dates are compared with: the earliest and latest a date can say, and
    // days around the fallbacks.
    engine::DateTime nows[4];
    nows[0] = {0, 1, 1, 0, 0, 0};
    nows[1] = {9999, 12, 31, 23, 59, 59};
    nows[2] = {2019, 10, 13, 18, 10, 0};
    nows[3] = {2027, 1, 6, 10, 0, 0};
    for (const Progress::StringKey& key :
         {Progress::lastTimeWatchAds, Progress::lastTimeSpin, Progress::dateTime}) {
        const engine::DateTime t = Progress::readDate(store, key);
        if (!engine::isValid(t)) __builtin_trap();
        // A saved date that does not parse is no date at all: it reads as the fallback and
        // is counted with the defaults.
        if (engine::formatDateTime(t, key.pattern) == key.fallback) ++defaults;
        // What was read writes back as text that reads back as the same date.
        if (engine::parseDateTime(engine::formatDateTime(t, key.pattern), key.pattern) != t)
            __builtin_trap();
        // The gift week starts on the Monday before the anchor.
        engine::DateTime monday = t;
        for (int i = 0; i < 7; ++i) {
            monday = engine::addDays(monday, -1);
            if (engine::dayOfWeek(monday) == 1) break;
        }
        if (engine::dayOfWeek(monday) != 1) __builtin_trap();
        // The cooldowns (seconds since the video, since the spin) and the gift week (days
        // since its Monday) on any clock.
        for (const engine::DateTime& now : nows) {
            const int since = Progress::secondsSince(t, now);
            if (since < -Progress::kMaxCount || since > Progress::kMaxCount) __builtin_trap();
            volatile int left = 600 - since;  // the spin's countdown
            (void)left;
            volatile int64_t week = engine::daysBetween(monday, now);
            (void)week;
        }
    }
    // What the bow shop saved, over the shipped bows: still a bow asset the game can use.
    static const DataResult<DataBow> shipped = loadDataBow(defaultDataBowPath());
    if (const DataBow* file = std::get_if<DataBow>(&shipped)) {
        DataBow bows = *file;
        Progress::readBows(store, bows);
        if (validateDataBow(bows, "saved bows")) __builtin_trap();
    }
    return defaults;
}

}  // namespace fuzzinput
