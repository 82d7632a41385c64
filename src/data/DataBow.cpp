/*
 * Turns bow JSON into a checked DataBow and applies upgrades to single bows. A file or a text is
 * first parsed to a JSON tree; from there both go through fromJson, which reads the fields,
 * returns a reader error if there is one, and otherwise runs validateDataBow before handing the
 * record out. The validation takes a plain DataBow, so it can be run again on a record changed in
 * memory. Problems travel back as values, not as exceptions thrown here.
 */
#include "data/DataBow.h"

#include <algorithm>

#include "data/AssetDir.h"
#include "data/DataReader.h"

using nlohmann::json;

namespace {

// `out` may be partly filled when this returns false; fromJson then returns the error and drops
// the whole record. The bool after each key says whether the key is required. Ranges are left to
// validateDataBow.
bool readBow(datafile::DataReader& r, const json& j, const std::string& path, BowInfo& out) {
    if (!r.object(j, path,
                  {"atk", "def", "hp", "price", "numVideo", "numVideoWatched", "numUpgraded",
                   "sprite", "spriteArrow", "isBough"})) {
        return false;
    }
    r.integer(j, path, "atk", /*required=*/true, out.atk);
    r.integer(j, path, "def", true, out.def);
    r.integer(j, path, "hp", true, out.hp);
    r.integer(j, path, "price", true, out.price);
    r.integer(j, path, "numVideo", false, out.numVideo);
    r.integer(j, path, "numVideoWatched", false, out.numVideoWatched);
    r.integer(j, path, "numUpgraded", false, out.numUpgraded);
    r.string(j, path, "sprite", true, out.sprite);
    r.string(j, path, "spriteArrow", true, out.spriteArrow);
    r.boolean(j, path, "isBough", false, out.isBough);
    return r.ok();
}

DataResult<DataBow> fromJson(const json& root, std::string_view source) {
    datafile::DataReader r{std::string(source)};
    DataBow data;
    if (r.object(root, "", {"currentBow", "arrInfoBow"})) {
        r.integer(root, "", "currentBow", /*required=*/true, data.currentBow);
        if (const json* bows = r.array(root, "", "arrInfoBow")) {
            // Sized up front so that each bow is read straight into its own slot and keeps its
            // index from the file, which currentBow refers to.
            data.arrInfoBow.resize(bows->size());
            for (std::size_t i = 0; i < bows->size(); ++i) {
                if (!readBow(r, (*bows)[i], datafile::element("arrInfoBow", i),
                             data.arrInfoBow[i])) {
                    break;
                }
            }
        }
    }
    if (!r.ok()) return r.error();
    // Reached only after a clean read: a half-read record still holds default values, and a range
    // message about those would hide the real error.
    if (auto err = validateDataBow(data, source)) return *err;
    return data;
}

// Both ends are allowed: with 0 to 5, a value of 5 passes and 6 gives "6 is out of range (0 to
// 5)".
std::optional<std::string> outOfRange(int value, int lo, int hi) {
    if (value >= lo && value <= hi) return std::nullopt;
    return std::to_string(value) + " is out of range (" + std::to_string(lo) + " to " +
           std::to_string(hi) + ")";
}

}  // namespace

std::string defaultDataBowPath() {
    return assetDir() + "/data/bows.json";
}

DataResult<DataBow> loadDataBow(const std::string& path) {
    auto parsed = datafile::readJsonFile(path);
    if (auto* err = std::get_if<DataError>(&parsed)) return *err;
    return fromJson(std::get<json>(parsed), path);
}

DataResult<DataBow> parseDataBow(std::string_view text, std::string_view source) {
    auto parsed = datafile::parseJsonText(text, source);
    if (auto* err = std::get_if<DataError>(&parsed)) return *err;
    return fromJson(std::get<json>(parsed), source);
}

std::optional<DataError> validateDataBow(const DataBow& data, std::string_view source) {
    using datafile::element;
    using datafile::makeError;
    using datafile::member;
    const auto count = static_cast<int>(data.arrInfoBow.size());
    if (count < kMinBows) {
        return makeError(source, "arrInfoBow",
                         "holds " + std::to_string(count) + " bows, at least " +
                             std::to_string(kMinBows) +
                             " are needed (enemies draw their bow from the first ten)");
    }
    for (std::size_t i = 0; i < data.arrInfoBow.size(); ++i) {
        const BowInfo& b = data.arrInfoBow[i];
        const std::string path = element("arrInfoBow", i);
        const struct {
            const char* key;
            int value;
            int lo;
            int hi;
        } ranges[] = {
            {"atk", b.atk, 1, kMaxBowStat},
            {"def", b.def, 0, kMaxBowStat},
            {"hp", b.hp, 0, kMaxBowStat},
            {"price", b.price, 0, kMaxBowPrice},
            {"numVideo", b.numVideo, 0, kMaxBowVideos},
            {"numVideoWatched", b.numVideoWatched, 0, kMaxBowVideos},
            {"numUpgraded", b.numUpgraded, 0, kMaxUpgrades},
        };
        for (const auto& f : ranges) {
            if (auto problem = outOfRange(f.value, f.lo, f.hi)) {
                return makeError(source, member(path, f.key), *problem);
            }
        }
        // A bow with numVideo 0 is exempt, since 0 of 0 watched would otherwise count as complete.
        // With numVideo 3, an unowned bow passes at 2 watched and is refused at 3.
        if (b.numVideo > 0 && b.numVideoWatched >= b.numVideo && !b.isBough) {
            return makeError(source, member(path, "isBough"),
                             "every video was watched but the bow is not owned");
        }
        if (b.sprite.empty())
            return makeError(source, member(path, "sprite"), "picture name is empty");
        if (b.spriteArrow.empty()) {
            return makeError(source, member(path, "spriteArrow"), "picture name is empty");
        }
    }
    // Has to come before the ownership check, which uses currentBow as an index into the vector.
    if (data.currentBow < 0 || data.currentBow >= count) {
        return makeError(source, "currentBow",
                         "index " + std::to_string(data.currentBow) +
                             " is out of range (arrInfoBow has " + std::to_string(count) +
                             " bows, 0 to " + std::to_string(count - 1) + ")");
    }
    if (!data.arrInfoBow[static_cast<std::size_t>(data.currentBow)].isBough) {
        return makeError(source, "currentBow",
                         "the equipped bow " + std::to_string(data.currentBow) +
                             " is not owned (isBough is false)");
    }
    return std::nullopt;
}

// Each stat is capped by itself: atk 99998 becomes 100000 while def 10 still becomes 15. The count
// has no cap here, and one above kMaxUpgrades makes validateDataBow refuse the record.
void upgradeOnce(BowInfo& bow) {
    bow.numUpgraded += 1;
    bow.atk = std::min(bow.atk + kUpgradeStep, kMaxBowStat);
    bow.def = std::min(bow.def + kUpgradeStep, kMaxBowStat);
    bow.hp = std::min(bow.hp + kUpgradeStep, kMaxBowStat);
}
