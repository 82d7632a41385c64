#pragma once
// The one list of what the game remembers between runs: every key of the persistent store
// with its type and the default its readers use. Writers go through `write`, which saves
// the store at once, so no change is ever left unsaved.

#include <string>
#include <string_view>

#include "engine/Clock.h"

struct BowInfo;
struct DataBow;

namespace engine {
class Store;
}

namespace Progress {

// The largest balance, booster count, level or score the game keeps: far above anything a
// player can reach, and far enough below INT_MAX that adding a prize to it cannot overflow.
inline constexpr int kMaxCount = 1'000'000'000;

// Saved numbers are outside input: a value beyond [min, max] reads as the fallback (with one
// log line), and writes are clamped into the range, so counting up can never overflow.
struct IntKey {
    std::string_view name;
    int fallback;
    int min = 0;
    int max = kMaxCount;
};
struct FloatKey {
    std::string_view name;
    float fallback;
    float min = 0;
    float max = 1;
};
// Every saved text is a date or a time, written and read by its key's pattern.
struct StringKey {
    std::string_view name;
    std::string_view fallback;
    std::string_view pattern;
};

// Coin and booster counts may go below 0: spending more than the balance is saved as it is.
inline constexpr int kMinCount = -kMaxCount;

// clang-format off
inline constexpr IntKey level{"level", 0, 0, 1'000'000};                   // index of the level to play next
inline constexpr IntKey tripleArrow{"triplearrow", 1, kMinCount, kMaxCount}; // triple-arrow boosters owned
inline constexpr IntKey shield{"shield", 1, kMinCount, kMaxCount};         // shield boosters owned
inline constexpr IntKey plusHP{"plushp", 1, kMinCount, kMaxCount};         // full-health boosters owned
inline constexpr IntKey firer{"firer", 1, kMinCount, kMaxCount};           // fire-arrow boosters owned
inline constexpr IntKey coins{"coins", 200, kMinCount, kMaxCount};         // the one coin balance
inline constexpr IntKey score{"score", 0};                                 // best score
inline constexpr IntKey rated{"rated", 0, -10, 1};                         // 1 rated, -1 later, -10 declined
inline constexpr FloatKey music{"music", 0.5f};                            // music volume 0..1
inline constexpr FloatKey sound{"sound", 0.5f};                            // sound-effect volume 0..1
inline constexpr IntKey watched{"watched", 0, 0, 1};                       // free-coin video cooldown running
inline constexpr std::string_view kTimePattern = "dd/MM/yyyy:HH:mm:ss";
inline constexpr std::string_view kDatePattern = "dd-MM-yyyy";

inline constexpr StringKey lastTimeWatchAds{"lasttimewatchads", "13/10/2019:18:00:00", kTimePattern};
inline constexpr IntKey spined{"spined", 0, 0, 1};                         // free-spin cooldown running
inline constexpr StringKey lastTimeSpin{"lasttimespin", "13/10/2019:18:00:00", kTimePattern};
inline constexpr StringKey dateTime{"datetime", "11-10-2019", kDatePattern}; // anchor of the gift week
inline constexpr IntKey firstTime{"firsttime", 0, 0, 1};                   // the daily gift has run once
inline constexpr IntKey videoSpins{"videospins", 0, 0, 1000};              // video wheel spins used that day
inline constexpr StringKey videoSpinDay{"videospinday", "11-10-2019", kDatePattern}; // the day they count
inline constexpr IntKey aimGuide{"aimguide", 0, 0, 1};                     // 1: the aiming dots in every level
// clang-format on

// "claim0" .. "claim6": 1 once that day of the gift week is claimed.
std::string claimKeyName(int day);
int readClaim(const engine::Store& store, int day);
void writeClaim(engine::Store& store, int day, int value);

// The coin balance. The game screen, the booster popup and the bow shop all change it
// through addCoins, which starts from the stored balance (never from a copy of its own),
// so no change made by one of them is undone by another. Returns the new balance.
int readCoins(const engine::Store& store);
int addCoins(engine::Store& store, int delta);

// What the bow shop changed, one set of keys per bow i of the bow asset: "bowowned<i>"
// (0/1), "bowvideos<i>", "bowupgraded<i>", "bowatk<i>", "bowdef<i>", "bowhp<i>", and
// "currentbow". The bow file's values are the defaults.
std::string bowKeyName(std::string_view field, int bow);
inline constexpr std::string_view kCurrentBowKey = "currentbow";
// Overlays the saved bow state on `bows` (as read from the file). A saved value out of its
// range keeps the file's; ownership only ever grows; a saved equipped bow that is not an
// owned bow of the asset keeps the file's.
void readBows(const engine::Store& store, DataBow& bows);
// Sets bow `index`'s keys (or the equipped bow's) without saving: the caller saves once,
// together with the coins it spent, so a purchase lands whole or not at all.
void setBow(engine::Store& store, int index, const BowInfo& bow);
void setCurrentBow(engine::Store& store, int index);

// A key's value, or its fallback when it is missing, of another type or out of range.
int read(const engine::Store& store, IntKey key);
float read(const engine::Store& store, FloatKey key);
std::string read(const engine::Store& store, StringKey key);
// A saved date read by its key's pattern; the fallback's date, with one log line, when the
// saved text does not parse.
engine::DateTime readDate(const engine::Store& store, StringKey key);
// Whole seconds from `then` to `now`, kept within -kMaxCount..kMaxCount: a saved date
// centuries away cannot overflow the cooldown arithmetic done on the result.
int secondsSince(const engine::DateTime& then, const engine::DateTime& now);

// The cooldowns' saved moments (the free spin, the free-coin video) are kept in UTC, in the
// key's pattern, beside "<key>utc" = 1, so a change of time zone (a flight) moves no
// cooldown. A saved time without it was written as local time by an earlier version and
// is read as the clock's local time.
std::string utcMarkName(StringKey key);
engine::DateTime readUtcTime(const engine::Store& store, StringKey key, const engine::Clock& clock);
// Sets the key and its mark, without saving (the caller saves with what goes with it).
void setUtcTime(engine::Store& store, StringKey key, const engine::DateTime& utc);
// A saved moment later than now (the clock was put back) counts as now: `then` becomes
// `now` and true is returned, so no cooldown lasts longer than its own length.
bool settleFuture(engine::DateTime& then, const engine::DateTime& now);

// `value` + `delta`, kept within the key's range (no overflow whatever the operands).
int addClamped(IntKey key, int value, int delta);

// Each write clamps into the key's range and saves the store right away.
void write(engine::Store& store, IntKey key, int value);
void write(engine::Store& store, FloatKey key, float value);
void write(engine::Store& store, StringKey key, std::string_view value);

}  // namespace Progress
