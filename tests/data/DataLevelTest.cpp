/*
 * Covers the level file from its JSON text to the level picked for a saved number. Broken texts
 * are written to disk and loaded, good ones are mostly parsed from memory, and records built by
 * hand go to the validator, which can also be given limits on the sprite sets and obstacle
 * templates. File-system tests check that special, missing and oversized files end in an error.
 * Failures arrive as a DataError whose message names the source, the path inside the data and the
 * problem, and the tests pin that wording.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "data/DataLevel.h"
#include "data/DataReader.h"
#include "data/DataTestFiles.h"

namespace {

// One refused text with the message part it must produce. The name ends up in the gtest name, so
// duplicates or punctuation would stop the suite from registering.
struct BrokenLevelFile {
    const char* name;
    std::string text;
    std::string expected;  // substring of the message, after "<file>: "
};

// The text goes in unquoted and unchecked, so it may be one segment, several separated by commas,
// or something that is no object at all. Error paths for the first segment start with
// levels[0].arrRamps[0].
std::string oneLevel(const std::string& segment) {
    return R"({"levels": [{"arrRamps": [)" + segment + "]}]}";
}

std::vector<BrokenLevelFile> brokenLevelFiles() {
    return {
        {"NotJson", "{levels: []}", "not valid JSON: parse error at line 1, column 2"},
        {"Truncated", R"({"levels": [{"arrRamps": [)", "not valid JSON"},
        {"TrailingGarbage", R"({"levels": []} x)", "not valid JSON"},
        {"Empty", "", "not valid JSON"},
        {"BrokenUtf8", "{\"levels\": [{\"arrRamps\": [{\"enemy\": \"E\xff\x01\"}]}]}",
         "not valid JSON: parse error at line 1"},
        {"MultiLineError", "{\"levels\": [\n{\"arrRamps\": [\n{\"enemy\": \"E1\"},\n]}]}",
         "not valid JSON: parse error at line 4, column 1"},
        {"LongBadName", oneLevel(R"({"enemy": "E1\n)" + std::string(200, 'x') + R"("})"),
         R"(unknown enemy type "E1\n)"},
        {"RootIsArray", "[]", "top level: expected an object, got array"},
        {"LevelsMissing", "{}", "levels: required field is missing"},
        {"LevelsNotArray", R"({"levels": {}})", "levels: expected an array, got object"},
        {"NoLevel", R"({"levels": []})", "levels: holds no level"},
        {"LevelNotObject", R"({"levels": [3]})", "levels[0]: expected an object, got number 3"},
        {"ArrRampsMissing", R"({"levels": [{}]})", "levels[0].arrRamps: required field is missing"},
        {"ArrRampsNotArray", R"({"levels": [{"arrRamps": "E1"}]})",
         R"(levels[0].arrRamps: expected an array, got string "E1")"},
        {"SegmentNotObject", oneLevel(R"("E1")"),
         R"(levels[0].arrRamps[0]: expected an object, got string "E1")"},
        {"EnemyMissing", oneLevel(R"({"haveShield": true})"),
         "levels[0].arrRamps[0].enemy: required field is missing"},
        {"EnemyUnknown",
         R"({"levels": [{"arrRamps": []}, {"arrRamps": [{"enemy": "E1"}, {"enemy": "E2"},
            {"enemy": "E13"}]}]})",
         R"(levels[1].arrRamps[2].enemy: unknown enemy type "E13" (expected E1..E12))"},
        {"EnemyWrongCase", oneLevel(R"({"enemy": "e1"})"), R"(unknown enemy type "e1")"},
        {"EnemyAsNumber", oneLevel(R"({"enemy": 3})"),
         "levels[0].arrRamps[0].enemy: expected enemy type name (E1..E12), got number 3"},
        {"ObstacleUnknown", oneLevel(R"({"enemy": "E1", "chuongngaivat": "SAW"})"),
         R"(levels[0].arrRamps[0].chuongngaivat: unknown obstacle kind "SAW" (expected NONE, )"},
        {"ObstacleAsNumber", oneLevel(R"({"enemy": "E1", "chuongngaivat": 1})"),
         "levels[0].arrRamps[0].chuongngaivat: expected obstacle kind name"},
        {"BowUnknown", oneLevel(R"({"enemy": "E1", "bow": "B5"})"),
         R"(levels[0].arrRamps[0].bow: unknown bow type "B5" (expected B1..B4))"},
        {"TypeOfBowUnknown", oneLevel(R"({"enemy": "E1", "typeOfBow": "B0"})"),
         R"(levels[0].arrRamps[0].typeOfBow: unknown bow type "B0")"},
        {"FlagAsString", oneLevel(R"({"enemy": "E1", "haveShield": "yes"})"),
         R"(levels[0].arrRamps[0].haveShield: expected true or false, got string "yes")"},
        {"FlagAsNumber", oneLevel(R"({"enemy": "E1", "isBoss": 1})"),
         "levels[0].arrRamps[0].isBoss: expected true or false, got number 1"},
        {"FlagAsNull", oneLevel(R"({"enemy": "E1", "haveFire": null})"),
         "levels[0].arrRamps[0].haveFire: expected true or false, got null"},
        {"MisspeltField", oneLevel(R"({"enemy": "E1", "haveSheild": true})"),
         R"(levels[0].arrRamps[0].haveSheild: unknown field "haveSheild" (did you mean "haveShield"?))"},
        {"UnknownField", oneLevel(R"({"enemy": "E1", "speed": 3})"),
         R"(levels[0].arrRamps[0].speed: unknown field "speed")"},
        {"UnknownLevelField", R"({"levels": [{"arrRamps": [], "ramps": []}]})",
         R"(levels[0].ramps: unknown field "ramps")"},
        {"UnknownTopField", R"({"levels": [{"arrRamps": []}], "level": 1})",
         R"(level: unknown field "level" (did you mean "levels"?))"},
        {"DuplicateField", oneLevel(R"({"enemy": "E1"}, {"enemy": "E2", "enemy": "E3"})"),
         "levels[0].arrRamps[1].enemy: field given twice"},
        {"LevelWithNoDuel", R"({"levels": [{"arrRamps": [{"enemy": "E1"}]}, {"arrRamps": []}]})",
         "levels[1].arrRamps: holds no duel (at least one)"},
        {"DuplicateDeepInABigFile",
         R"({"levels": [)" +
             [] {
                 // The 2000 good levels take indexes 0 to 1999, so the broken one is levels[2000].
                 // Each ends in a comma, which is valid only because another level follows. The
                 // repeated isBoss must be found and located even that deep in the data.
                 std::string many;
                 for (int i = 0; i < 2000; ++i) many += R"({"arrRamps": [{"enemy": "E1"}]},)";
                 return many;
             }() +
             R"({"arrRamps": [{"enemy": "E1", "isBoss": true, "isBoss": false}]}]})",
         "levels[2000].arrRamps[0].isBoss: field given twice"},
        {"DuplicateTopField", R"({"levels": [{"arrRamps": []}], "levels": [{"arrRamps": []}]})",
         "levels: field given twice"},
    };
}

// Keeps gtest from dumping the raw bytes of a case.
void PrintTo(const BrokenLevelFile& c, std::ostream* os) {
    *os << c.name;
}

// Carries no members; it exists so that gtest can pass one table row to each run.
class BrokenLevelFileTest : public ::testing::TestWithParam<BrokenLevelFile> {};

TEST_P(BrokenLevelFileTest, NamesTheFilePathAndProblemAndGivesNoRecord) {
    const DataTestFiles files;
    const std::string path = files.write("levels.json", GetParam().text);
    const DataResult<DataLevel> result = loadDataLevel(path);
    // Must come first and must stop the test, because std::get on the next line throws if the
    // result is a record.
    ASSERT_TRUE(std::holds_alternative<DataError>(result)) << "a broken file gave a record";
    const std::string& message = std::get<DataError>(result).message;
    // The path has to be a prefix, not merely present, so that the message leads with the file to
    // open.
    EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    // One printable line, whatever bytes the broken file held.
    for (const char c : message) {
        // Matters most for BrokenUtf8 and LongBadName: a raw 0xFF byte, a control byte or a real
        // newline copied into the message would fail here.
        ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " in: " << message;
    }
}

// The generator turns each row name into the last part of the test name, so one case can be run
// alone with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenLevelFileTest, ::testing::ValuesIn(brokenLevelFiles()),
                         [](const auto& p) { return std::string(p.param.name); });

// Compares the complete text, where the table checks only parts of it. The bad name is in the
// second segment, hence index 1, and the source label passed to the parser takes the place of a
// path.
TEST(DataLevelLoad, WholeMessageForAnUnknownEnemy) {
    const auto result =
        parseDataLevel(oneLevel(R"({"enemy": "E1"}, {"enemy": "E0"})"), "assets/data/levels.json");
    ASSERT_TRUE(std::holds_alternative<DataError>(result));
    EXPECT_EQ(std::get<DataError>(result).message,
              "assets/data/levels.json: levels[0].arrRamps[1].enemy: unknown enemy type \"E0\" "
              "(expected E1..E12)");
}

TEST(DataLevelLoad, MissingFileAndFolderAreReported) {
    const DataTestFiles files;
    const std::string missing = files.path("nothing.json");
    const auto noFile = loadDataLevel(missing);
    ASSERT_TRUE(std::holds_alternative<DataError>(noFile));
    EXPECT_EQ(std::get<DataError>(noFile).message, missing + ": file not found");

    // Passes the folder itself as the file. Only part of the wording is fixed here, unlike the
    // exact text for the missing file.
    const auto folder = loadDataLevel(files.dir());
    ASSERT_TRUE(std::holds_alternative<DataError>(folder));
    EXPECT_NE(std::get<DataError>(folder).message.find("is a directory"), std::string::npos);
}

TEST(DataLevelLoad, OnlyRegularFilesAreRead) {
    // A link to an endless device or a pipe nobody writes to must not hang or exhaust the start.
    const DataTestFiles files;
    const std::string zero = files.path("zero.json");
    // Reading this device never reaches an end, so a loader that read first and checked later
    // would not return.
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string fifo = files.path("fifo.json");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. The
    // assertion makes sure that the pipe was really created before the loader is tried on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link is judged by its target: /dev/zero is a device, so the link gets the same message
    // as the pipe.
    for (const std::string& path : {zero, fifo}) {
        const auto result = loadDataLevel(path);
        ASSERT_TRUE(std::holds_alternative<DataError>(result)) << path;
        EXPECT_EQ(std::get<DataError>(result).message, path + ": not a regular file");
    }
    // A link to a good file is still a good file.
    const std::string good = files.write("good.json", oneLevel(R"({"enemy": "E3"})"));
    // Guards against a check that refuses links as such instead of following them.
    const std::string link = files.path("link.json");
    std::filesystem::create_symlink(good, link);
    EXPECT_TRUE(std::holds_alternative<DataLevel>(loadDataLevel(link)));
}

TEST(DataLevelLoad, OversizedFileIsRefusedUnread) {
    const DataTestFiles files;
    // The text is grown segment by segment until it is just past datafile::kMaxFileBytes, so the
    // test follows the limit if it changes.
    std::string big = R"({"levels": [{"arrRamps": [)";
    while (big.size() <= datafile::kMaxFileBytes) big += R"({"enemy": "E1"},)";
    // The last segment has no comma and the brackets are closed, which leaves valid JSON. Size is
    // then the only reason to refuse it.
    big += R"({"enemy": "E1"}]}]})";
    const auto result = loadDataLevel(files.write("big.json", big));
    ASSERT_TRUE(std::holds_alternative<DataError>(result));
    EXPECT_NE(std::get<DataError>(result).message.find("file too large"), std::string::npos);
}

TEST(DataLevelLoad, EveryFieldLandsInItsOwnMember) {
    // Each segment sets exactly one field away from its default, so a field read into the
    // wrong member shows up as a difference.
    const auto result = parseDataLevel(R"({"_comment": "authors may leave notes",
        "levels": [{"_note": "ignored", "arrRamps": [
            {"enemy": "E12"},
            {"enemy": "E1", "bow": "B2"},
            {"enemy": "E1", "haveShield": true},
            {"enemy": "E1", "haveTripleArrow": true},
            {"enemy": "E1", "haveFire": true},
            {"enemy": "E1", "isBoss": true},
            {"enemy": "E1", "isEnemyMovingTopDown": true},
            {"enemy": "E1", "isPlayerMovingTopDown": true},
            {"enemy": "E1", "chuongngaivat": "LUOICUA2"},
            {"enemy": "E1", "typeOfBow": "B4"}]},
          {"arrRamps": [{"enemy": "E2"}]}]})",
                                       "test");
    ASSERT_TRUE(std::holds_alternative<DataLevel>(result)) << std::get<DataError>(result).message;
    const DataLevel& data = std::get<DataLevel>(result);
    // The size checks are assertions because the lines after them index into the vectors; a short
    // vector must end the test before that.
    ASSERT_EQ(data.levels.size(), 2u);
    ASSERT_EQ(data.levels[1].arrRamps.size(), 1u);
    EXPECT_EQ(data.levels[1].arrRamps[0].enemy, ENEMYTYPE::E2);
    const std::vector<RAMPINFO>& s = data.levels[0].arrRamps;
    ASSERT_EQ(s.size(), 10u);

    // Compares member by member. A new RAMPINFO field has to be added here too, or a mix-up
    // involving it goes unnoticed.
    const auto same = [](const RAMPINFO& a, const RAMPINFO& b) {
        return a.enemy == b.enemy && a.bow == b.bow && a.haveShield == b.haveShield &&
               a.haveTripleArrow == b.haveTripleArrow && a.haveFire == b.haveFire &&
               a.isBoss == b.isBoss && a.isEnemyMovingTopDown == b.isEnemyMovingTopDown &&
               a.isPlayerMovingTopDown == b.isPlayerMovingTopDown &&
               a.chuongngaivat == b.chuongngaivat && a.typeOfBow == b.typeOfBow;
    };
    // Rows 1 to 9 leave the enemy untouched although their text says E1, so this relies on E1
    // being the default. The order must match the segments in the text above: row 3, for example,
    // is the one with haveTripleArrow.
    std::vector<RAMPINFO> expected(10);
    expected[0].enemy = ENEMYTYPE::E12;
    expected[1].bow = BOWTYPE::B2;
    expected[2].haveShield = true;
    expected[3].haveTripleArrow = true;
    expected[4].haveFire = true;
    expected[5].isBoss = true;
    expected[6].isEnemyMovingTopDown = true;
    expected[7].isPlayerMovingTopDown = true;
    expected[8].chuongngaivat = CNV::LUOICUA2;
    expected[9].typeOfBow = BOWTYPE::B4;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(same(s[i], expected[i])) << "segment " << i;
    }
}

// These states cannot come from a file, since enum names are checked while reading, or they depend
// on limits given by the caller. The validator has to catch them by itself.
TEST(DataLevelValidate, InMemoryRecordsAreChecked) {
    struct Case {
        const char* what;
        std::vector<RAMPINFO> ramps;
        // An empty initializer means the default limits, which the first case shows to be wide
        // enough for E12 and LUOICUA2.
        DataLevelLimits limits;
        std::string expected;  // empty: valid
    };
    // Builds a segment whose other fields stay at their defaults, so a reported problem comes from
    // the enemy or the obstacle.
    const auto seg = [](ENEMYTYPE e, CNV c = CNV::NONE) {
        RAMPINFO r;
        r.enemy = e;
        r.chuongngaivat = c;
        return r;
    };
    RAMPINFO strayEnemy = seg(ENEMYTYPE::E1);
    // E12 has the value 11, so 12 is the first value past the end. In the same way 5 is one past
    // LUOICUA2, while -1 for the bow tests the lower end.
    strayEnemy.enemy = static_cast<ENEMYTYPE>(12);
    RAMPINFO strayObstacle = seg(ENEMYTYPE::E1);
    strayObstacle.chuongngaivat = static_cast<CNV>(5);
    RAMPINFO strayBow = seg(ENEMYTYPE::E1);
    strayBow.typeOfBow = static_cast<BOWTYPE>(-1);

    // In the limits the first number counts sprite sets and the second obstacle templates. With 10
    // sprite sets E10, value 9, passes and E11, value 10, is refused. LUOICUA2 is refused with 3
    // templates, while NONE passes even with 0.
    const std::vector<Case> cases = {
        {"all kinds valid", {seg(ENEMYTYPE::E12, CNV::LUOICUA2)}, {}, ""},
        {"enemy out of range",
         {seg(ENEMYTYPE::E1), strayEnemy},
         {},
         "t: levels[0].arrRamps[1].enemy: enemy type value 12 is out of range (expected "
         "E1..E12)"},
        {"obstacle out of range",
         {strayObstacle},
         {},
         "levels[0].arrRamps[0].chuongngaivat: obstacle kind value 5 is out of range"},
        {"bow out of range",
         {strayBow},
         {},
         "levels[0].arrRamps[0].typeOfBow: bow type value -1 is out of range"},
        {"enemy without a sprite set",
         {seg(ENEMYTYPE::E10), seg(ENEMYTYPE::E11)},
         {10, 4},
         "levels[0].arrRamps[1].enemy: enemy type E11 has no sprite set (only 10 are set up)"},
        {"last sprite set is enough", {seg(ENEMYTYPE::E10)}, {10, 4}, ""},
        {"obstacle without a template",
         {seg(ENEMYTYPE::E1, CNV::LUOICUA2)},
         {12, 3},
         "levels[0].arrRamps[0].chuongngaivat: obstacle LUOICUA2 has no template (only 3 are "
         "set up)"},
        {"no obstacle needs no template", {seg(ENEMYTYPE::E1, CNV::NONE)}, {12, 0}, ""},
    };
    for (const Case& c : cases) {
        DataLevel data;
        data.levels.push_back(Level{c.ramps});
        const auto err = validateDataLevel(data, "t", c.limits);
        if (c.expected.empty()) {
            // The message is read only if the expectation fails, which is when an error exists to
            // read it from.
            EXPECT_FALSE(err) << c.what << ": " << err->message;
        } else {
            // Ends the whole test, not just this case, since the next check dereferences the
            // error.
            ASSERT_TRUE(err) << c.what;
            EXPECT_NE(err->message.find(c.expected), std::string::npos)
                << c.what << ": " << err->message;
        }
    }
    // Without any level there is no segment to check, so an empty record needs a refusal of its
    // own.
    const auto none = validateDataLevel(DataLevel{}, "t");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->message, "t: levels: holds no level (at least one)");
}

// With five levels the valid indexes are 0 to 4. Saved numbers 5, 7 and 1000000 all give 4, and -3
// gives 0, so a save that does not fit the data still selects a level that exists.
TEST(DataLevelIndex, SavedNumberPastTheDataReplaysTheLastLevel) {
    DataLevel data;
    data.levels.resize(5);
    const struct {
        int saved;
        std::size_t index;
    } cases[] = {{0, 0}, {3, 3}, {4, 4}, {5, 4}, {7, 4}, {1000000, 4}, {-3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(levelIndexFor(data, c.saved), c.index) << "saved " << c.saved;
    }
}

}  // namespace
