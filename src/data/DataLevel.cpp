/*
 * Turns level JSON into a checked DataLevel and maps a saved level number to an index in it. Files
 * and in-memory text share one path: parse to a JSON tree, read it level by level and duel by
 * duel, then validate the finished record. Reading stops at the first level that fails, and
 * validation returns at the first broken rule, so a caller gets either a complete record or one
 * error. The path strings built on the way down let that error name the exact place.
 */
#include "data/DataLevel.h"

#include <algorithm>

#include "data/AssetDir.h"
#include "data/DataReader.h"

using nlohmann::json;

namespace {

// Only `enemy` is required in a duel; the other keys are passed as optional. A new field needs its
// key both in the list given to r.object and in a read call below.
bool readSegment(datafile::DataReader& r, const json& j, const std::string& path, RAMPINFO& out) {
    if (!r.object(
            j, path,
            {"enemy", "bow", "haveShield", "haveTripleArrow", "haveFire", "isBoss",
             "isEnemyMovingTopDown", "isPlayerMovingTopDown", "chuongngaivat", "typeOfBow"})) {
        return false;
    }
    r.enumeration(j, path, "enemy", /*required=*/true, out.enemy);
    r.enumeration(j, path, "bow", false, out.bow);
    r.boolean(j, path, "haveShield", false, out.haveShield);
    r.boolean(j, path, "haveTripleArrow", false, out.haveTripleArrow);
    r.boolean(j, path, "haveFire", false, out.haveFire);
    r.boolean(j, path, "isBoss", false, out.isBoss);
    r.boolean(j, path, "isEnemyMovingTopDown", false, out.isEnemyMovingTopDown);
    r.boolean(j, path, "isPlayerMovingTopDown", false, out.isPlayerMovingTopDown);
    r.enumeration(j, path, "chuongngaivat", false, out.chuongngaivat);
    r.enumeration(j, path, "typeOfBow", false, out.typeOfBow);
    return r.ok();
}

// On false, `out` may already hold resized or partly read duels. That does no harm because
// fromJson then returns the error instead of the data.
bool readLevel(datafile::DataReader& r, const json& j, const std::string& path, Level& out) {
    if (!r.object(j, path, {"arrRamps"})) return false;
    const json* ramps = r.array(j, path, "arrRamps");
    if (!ramps) return false;
    // Built once for the whole loop; the second duel of the fourth level is then named
    // levels[3].arrRamps[1].
    const std::string rampsPath = datafile::member(path, "arrRamps");
    out.arrRamps.resize(ramps->size());
    for (std::size_t i = 0; i < ramps->size(); ++i) {
        if (!readSegment(r, (*ramps)[i], datafile::element(rampsPath, i), out.arrRamps[i])) {
            return false;
        }
    }
    return true;
}

DataResult<DataLevel> fromJson(const json& root, std::string_view source) {
    datafile::DataReader r{std::string(source)};
    DataLevel data;
    if (r.object(root, "", {"levels"})) {
        if (const json* levels = r.array(root, "", "levels")) {
            data.levels.resize(levels->size());
            for (std::size_t i = 0; i < levels->size(); ++i) {
                if (!readLevel(r, (*levels)[i], datafile::element("levels", i), data.levels[i])) {
                    break;
                }
            }
        }
    }
    // Also catches a root or a "levels" entry of the wrong kind: those skip the loops above and
    // arrive here with no levels read. Checking the reader first reports that cause, not the
    // "holds no level" that validation would give.
    if (!r.ok()) return r.error();
    if (auto err = validateDataLevel(data, source)) return *err;
    return data;
}

}  // namespace

std::string defaultDataLevelPath() {
    return assetDir() + "/data/levels.json";
}

DataResult<DataLevel> loadDataLevel(const std::string& path) {
    auto parsed = datafile::readJsonFile(path);
    if (auto* err = std::get_if<DataError>(&parsed)) return *err;
    return fromJson(std::get<json>(parsed), path);
}

DataResult<DataLevel> parseDataLevel(std::string_view text, std::string_view source) {
    auto parsed = datafile::parseJsonText(text, source);
    if (auto* err = std::get_if<DataError>(&parsed)) return *err;
    return fromJson(std::get<json>(parsed), source);
}

// fromJson passes no limits, so loading checks against the default ones; a caller with other
// counts of sprite sets or obstacle templates can run this again with its own.
std::optional<DataError> validateDataLevel(const DataLevel& data, std::string_view source,
                                           const DataLevelLimits& limits) {
    using datafile::element;
    using datafile::makeError;
    using datafile::member;
    if (data.levels.empty()) return makeError(source, "levels", "holds no level (at least one)");
    for (std::size_t li = 0; li < data.levels.size(); ++li) {
        const std::vector<RAMPINFO>& ramps = data.levels[li].arrRamps;
        const std::string rampsPath = member(element("levels", li), "arrRamps");
        // A level without a duel would be won the moment it starts.
        if (ramps.empty()) return makeError(source, rampsPath, "holds no duel (at least one)");
        for (std::size_t si = 0; si < ramps.size(); ++si) {
            const RAMPINFO& s = ramps[si];
            const std::string path = element(rampsPath, si);
            // Gives the four enum checks one wording. It captures `path` by reference, so it is
            // good only within this pass of the loop.
            const auto badEnum = [&](std::string_view key, int32_t value, std::string_view what,
                                     std::string_view expected) {
                return makeError(source, member(path, key),
                                 std::string(what) + " value " + std::to_string(value) +
                                     " is out of range (expected " + std::string(expected) + ")");
            };
            // The enum checks come before the limit checks, so that enumName below is asked only
            // about values already found valid.
            if (!isValidEnum(s.enemy)) {
                return badEnum("enemy", enumValue(s.enemy), EnumInfo<ENEMYTYPE>::what,
                               EnumInfo<ENEMYTYPE>::expected);
            }
            if (!isValidEnum(s.bow)) {
                return badEnum("bow", enumValue(s.bow), EnumInfo<BOWTYPE>::what,
                               EnumInfo<BOWTYPE>::expected);
            }
            if (!isValidEnum(s.chuongngaivat)) {
                return badEnum("chuongngaivat", enumValue(s.chuongngaivat), EnumInfo<CNV>::what,
                               EnumInfo<CNV>::expected);
            }
            if (!isValidEnum(s.typeOfBow)) {
                return badEnum("typeOfBow", enumValue(s.typeOfBow), EnumInfo<BOWTYPE>::what,
                               EnumInfo<BOWTYPE>::expected);
            }
            // The enemy's value counts from 0, hence >=: with 12 sprite sets, values 0 to 11 pass
            // and 12 is refused.
            if (enumValue(s.enemy) >= limits.skinSets) {
                return makeError(source, member(path, "enemy"),
                                 "enemy type " + std::string(enumName(s.enemy)) +
                                     " has no sprite set (only " + std::to_string(limits.skinSets) +
                                     " are set up)");
            }
            // Here the test is > because value 0 takes up no template and passes even when there
            // are none: with 3 templates, values 0 to 3 pass and 4 is refused.
            if (enumValue(s.chuongngaivat) > limits.obstacleTemplates) {
                return makeError(source, member(path, "chuongngaivat"),
                                 "obstacle " + std::string(enumName(s.chuongngaivat)) +
                                     " has no template (only " +
                                     std::to_string(limits.obstacleTemplates) + " are set up)");
            }
        }
    }
    return std::nullopt;
}

// Takes savedLevel as an index from 0 and stays on the last level once it runs past the end: with
// 20 levels, 7 gives 7 and 25 gives 19. Without levels the result is 0, which is no valid index,
// so check for an empty list before using it.
std::size_t levelIndexFor(const DataLevel& data, int savedLevel) {
    // Both tests protect the next line: a negative number cast to size_t turns huge and would pick
    // the last level, and size() - 1 would wrap around on an empty list.
    if (data.levels.empty() || savedLevel <= 0) return 0;
    return std::min(static_cast<std::size_t>(savedLevel), data.levels.size() - 1);
}
