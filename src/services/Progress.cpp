/*
 * Turns the persistent store's raw values into checked game values and back. Reads go through a
 * key that carries a fallback and, for numbers, a range, so missing, mistyped or out-of-range data
 * yields the fallback. The write functions, addCoins and writeClaim save at once, whereas setBow,
 * setCurrentBow and setUtcTime only set keys and rely on the caller to save afterwards. Bow state
 * is laid over values already loaded from the bow file, and cooldown times are normalized to UTC
 * on reading.
 */
#include "services/Progress.h"

#include <algorithm>
#include <cmath>

#include "data/DataBow.h"
#include "engine/Calendar.h"
#include "engine/DateFormat.h"
#include "engine/Log.h"
#include "engine/Store.h"

namespace Progress {

namespace {

// Supplies only the fallback and the range; the name actually read or written is built for each
// day by claimKeyName.
constexpr IntKey kClaim{"claim", 0, 0, 1};

// Takes a long long so that a sum too large for int arrives whole and is clamped, not wrapped.
int clampInt(IntKey key, long long value) {
    return static_cast<int>(std::clamp<long long>(value, key.min, key.max));
}

// A key that holds a value of another type reads its default whatever that default is:
// two reads with different defaults tell it from a value that equals one of them.
int readInt(const engine::Store& store, std::string_view name, IntKey key) {
    if (!store.hasKey(name)) return key.fallback;
    const int value = store.getInt(name, 0);
    // A text saved under this name answers 0 to the first read and 1 to the second, so the two
    // differ; a real 0 answers 0 to both.
    if (value != store.getInt(name, 1)) {
        LOG_WARN("saved %.*s is not a whole number; using %d", static_cast<int>(name.size()),
                 name.data(), key.fallback);
        return key.fallback;
    }
    if (value < key.min || value > key.max) {
        LOG_WARN("saved %.*s = %d is outside %d..%d; using %d", static_cast<int>(name.size()),
                 name.data(), value, key.min, key.max, key.fallback);
        return key.fallback;
    }
    return value;
}

}  // namespace

int readCoins(const engine::Store& store) {
    return read(store, coins);
}

// On an empty store, a delta of -50 starts from the fallback 200, then saves and returns 150.
int addCoins(engine::Store& store, int delta) {
    const int balance = addClamped(coins, readCoins(store), delta);
    write(store, coins, balance);
    return balance;
}

// For example, field "atk" and bow 3 give "bowatk3". These names are the save format, so changing
// them orphans existing progress.
std::string bowKeyName(std::string_view field, int bow) {
    return "bow" + std::string(field) + std::to_string(bow);
}

namespace {

// The saved value of one bow field: the file's value when missing or out of [lo, hi].
int readBowField(const engine::Store& store, std::string_view field, int bow, int fileValue, int lo,
                 int hi) {
    // The key's own name stays empty because readInt looks up and logs the name passed beside it.
    return readInt(store, bowKeyName(field, bow), IntKey{"", fileValue, lo, hi});
}

}  // namespace

// Expects `bows` to hold the file's values already, since each field's current value serves as its
// own fallback.
void readBows(const engine::Store& store, DataBow& bows) {
    for (size_t i = 0; i < bows.arrInfoBow.size(); ++i) {
        BowInfo& b = bows.arrInfoBow[i];
        const int n = static_cast<int>(i);
        // A bow the file already grants stays owned, even when the store says 0.
        b.isBough = b.isBough || readBowField(store, "owned", n, 0, 0, 1) == 1;
        b.numVideoWatched = readBowField(store, "videos", n, b.numVideoWatched, 0, kMaxBowVideos);
        b.numUpgraded = readBowField(store, "upgraded", n, b.numUpgraded, 0, kMaxUpgrades);
        b.atk = readBowField(store, "atk", n, b.atk, 1, kMaxBowStat);
        b.def = readBowField(store, "def", n, b.def, 0, kMaxBowStat);
        b.hp = readBowField(store, "hp", n, b.hp, 0, kMaxBowStat);
        // Every video watched owns the bow, whatever the flag says.
        if (b.numVideo > 0 && b.numVideoWatched >= b.numVideo) b.isBough = true;
    }
    const int count = static_cast<int>(bows.arrInfoBow.size());
    const int current = store.getInt(kCurrentBowKey, bows.currentBow);
    // Must follow the loop, which settles ownership. The range is tested first so that a bad index
    // never reaches the array.
    if (current >= 0 && current < count && bows.arrInfoBow[static_cast<size_t>(current)].isBough) {
        bows.currentBow = current;
    } else if (current != bows.currentBow) {
        LOG_WARN("saved currentbow = %d is not an owned bow; using %d", current, bows.currentBow);
    }
}

void setBow(engine::Store& store, int index, const BowInfo& bow) {
    store.setInt(bowKeyName("owned", index), bow.isBough ? 1 : 0);
    store.setInt(bowKeyName("videos", index), bow.numVideoWatched);
    store.setInt(bowKeyName("upgraded", index), bow.numUpgraded);
    store.setInt(bowKeyName("atk", index), bow.atk);
    store.setInt(bowKeyName("def", index), bow.def);
    store.setInt(bowKeyName("hp", index), bow.hp);
}

void setCurrentBow(engine::Store& store, int index) {
    store.setInt(kCurrentBowKey, index);
}

std::string claimKeyName(int day) {
    return "claim" + std::to_string(day);
}

int readClaim(const engine::Store& store, int day) {
    return readInt(store, claimKeyName(day), kClaim);
}

void writeClaim(engine::Store& store, int day, int value) {
    // Any value above 1 is stored as 1 and any below 0 as 0, so readClaim finds it in range.
    store.setInt(claimKeyName(day), clampInt(kClaim, value));
    store.save();
}

int read(const engine::Store& store, IntKey key) {
    return readInt(store, key.name, key);
}

float read(const engine::Store& store, FloatKey key) {
    if (!store.hasKey(key.name)) return key.fallback;
    const float value = store.getFloat(key.name, NAN);  // a stored float is never NaN
    // Written as a negated "inside the range" so that NaN is rejected too; testing value < min ||
    // value > max would let it through.
    if (!(value >= key.min && value <= key.max)) {      // NaN fails both
        LOG_WARN("saved %.*s = %g is outside %g..%g; using %g", static_cast<int>(key.name.size()),
                 key.name.data(), static_cast<double>(value), static_cast<double>(key.min),
                 static_cast<double>(key.max), static_cast<double>(key.fallback));
        return key.fallback;
    }
    return value;
}

std::string read(const engine::Store& store, StringKey key) {
    if (!store.hasKey(key.name)) return std::string(key.fallback);
    std::string value = store.getString(key.name, "");
    // The same two-read test as in readInt, here with two different default texts.
    if (value.empty() && !store.getString(key.name, "-").empty()) {
        LOG_WARN("saved %.*s is not a text; using %.*s", static_cast<int>(key.name.size()),
                 key.name.data(), static_cast<int>(key.fallback.size()), key.fallback.data());
        return std::string(key.fallback);
    }
    return value;
}

// Falls back twice: read covers a missing or mistyped key, and the parse below covers text that
// doesn't fit the pattern.
engine::DateTime readDate(const engine::Store& store, StringKey key) {
    std::string text = read(store, key);
    if (auto date = engine::parseDateTime(text, key.pattern)) return *date;
    // The text as a log line may show it: printable, one line.
    for (char& c : text) {
        // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative.
        // A character of several UTF-8 bytes becomes several question marks.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    }
    LOG_WARN("saved %.*s = \"%.40s\" is not a date of the form %.*s; using %.*s",
             static_cast<int>(key.name.size()), key.name.data(), text.c_str(),
             static_cast<int>(key.pattern.size()), key.pattern.data(),
             static_cast<int>(key.fallback.size()), key.fallback.data());
    // A fallback that doesn't match its own pattern ends as a default DateTime instead of an
    // error.
    return engine::parseDateTime(key.fallback, key.pattern).value_or(engine::DateTime{});
}

// Negative when `then` is later than `now`. The clamp is done in 64 bits, before narrowing to int.
int secondsSince(const engine::DateTime& then, const engine::DateTime& now) {
    return static_cast<int>(
        std::clamp<int64_t>(engine::secondsBetween(then, now), -kMaxCount, kMaxCount));
}

std::string utcMarkName(StringKey key) {
    return std::string(key.name) + "utc";
}

engine::DateTime readUtcTime(const engine::Store& store, StringKey key,
                             const engine::Clock& clock) {
    const engine::DateTime saved = readDate(store, key);
    // The mark counts only while the time itself is stored; with the key missing, the fallback
    // date is taken as local time and converted, even if a mark remains.
    const bool inUtc =
        store.hasKey(key.name) && readInt(store, utcMarkName(key), IntKey{"", 0, 0, 1}) == 1;
    return inUtc ? saved : clock.utcOf(saved);
}

void setUtcTime(engine::Store& store, StringKey key, const engine::DateTime& utc) {
    store.setString(key.name, engine::formatDateTime(utc, key.pattern));
    // The mark must go with the text: without it, readUtcTime would take this UTC time for local
    // and shift it by the zone's offset.
    store.setInt(utcMarkName(key), 1);
}

// With `then` at 18:00 and `now` at 17:00, `then` becomes 17:00 and the elapsed time 0. Only the
// caller's variable changes; storing it is up to the caller.
bool settleFuture(engine::DateTime& then, const engine::DateTime& now) {
    if (then <= now) return false;
    then = now;
    return true;
}

int addClamped(IntKey key, int value, int delta) {
    // Widening before the addition avoids int overflow: for coins, 999,999,990 + 20 is clamped to
    // 1,000,000,000.
    return clampInt(key, static_cast<long long>(value) + delta);
}

void write(engine::Store& store, IntKey key, int value) {
    store.setInt(key.name, clampInt(key, value));
    store.save();
}
void write(engine::Store& store, FloatKey key, float value) {
    store.setFloat(key.name,
                   std::isnan(value) ? key.fallback : std::clamp(value, key.min, key.max));
    store.save();
}
// The text is stored as given, without a check against the key's pattern; readDate does that when
// it is read.
void write(engine::Store& store, StringKey key, std::string_view value) {
    store.setString(key.name, value);
    store.save();
}

}  // namespace Progress
