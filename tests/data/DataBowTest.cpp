/*
 * Exercises loading and checking of the bow table. Small helpers build JSON text, which goes
 * either through a temporary file into loadDataBow or straight into parseDataBow, and the result
 * holds either a DataBow or a DataError. A table of broken texts drives one parameterized test, so
 * a new refusal case needs only a new table row. The last test changes a loaded record in memory
 * and passes it to validateDataBow, whose result tests false while the record is valid.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "data/DataBow.h"
#include "data/DataTestFiles.h"

namespace {

// A valid bow file of `count` bows, bow 0 owned; `patch` replaces the text of bow `at`.
std::string bowFile(int count, int currentBow = 0, int at = -1, const std::string& patch = "") {
    std::string text = R"({"currentBow": )" + std::to_string(currentBow) + R"(, "arrInfoBow": [)";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        // The patch stands for the whole object, braces included, so it must bring its own isBough
        // when the patched bow is the equipped one. With the default `at` of -1 no index matches
        // and nothing is patched.
        if (i == at) {
            text += patch;
            continue;
        }
        // The attack value depends on the index so that bows can be told apart: bow 7 gets 30 + 7
        // = 37, which a later test looks for.
        text += R"({"atk": )" + std::to_string(30 + i) +
                R"(, "def": 1, "hp": 2, "price": 100, "sprite": "bow", "spriteArrow": "arrow")";
        // Both branches close the object. Only bow 0 is owned, so currentBow 0 is accepted while
        // currentBow 3 is refused as not owned.
        text += i == 0 ? R"(, "isBough": true})" : "}";
    }
    return text + "]}";
}

// The fields are pasted after a comma, so they must hold at least one field for the result to be
// valid JSON.
std::string bow(const std::string& fields) {
    return R"({"sprite": "bow", "spriteArrow": "arrow", )" + fields + "}";
}

// The four required numbers with accepted values; cases append optional fields to it, starting
// with their own comma.
const std::string kStats = R"("atk": 30, "def": 1, "hp": 2, "price": 100)";

// One refusal case. The name becomes part of the gtest name, so it must be unique and hold only
// letters, digits and underscores; `expected` need only occur somewhere in the message.
struct BrokenBowFile {
    const char* name;
    std::string text;
    std::string expected;
};

// Where a row has a second fault, the expected text also fixes which one is reported.
// CurrentBowAsString has an empty arrInfoBow, which is short of ten bows, yet the currentBow type
// error must win. The limits are probed just outside the range, as with 2147483648, one more than
// a signed 32-bit integer can hold, or hp 100001 against a maximum of 100000.
std::vector<BrokenBowFile> brokenBowFiles() {
    return {
        {"NotJson", "{\"currentBow\": 0,,}", "not valid JSON: parse error at line 1"},
        {"RootIsString", R"("bows")", R"(top level: expected an object, got string "bows")"},
        {"CurrentBowMissing", R"({"arrInfoBow": []})", "currentBow: required field is missing"},
        {"CurrentBowAsString", R"({"currentBow": "0", "arrInfoBow": []})",
         R"(currentBow: expected an integer, got string "0")"},
        {"CurrentBowFraction", R"({"currentBow": 0.5, "arrInfoBow": []})",
         "currentBow: expected an integer, got number 0.5"},
        {"ArrInfoBowMissing", R"({"currentBow": 0})", "arrInfoBow: required field is missing"},
        {"TooFewBows", bowFile(9),
         "arrInfoBow: holds 9 bows, at least 10 are needed (enemies draw their bow from the "
         "first ten)"},
        {"CurrentBowPastTheEnd", bowFile(10, 10),
         "currentBow: index 10 is out of range (arrInfoBow has 10 bows, 0 to 9)"},
        {"CurrentBowNegative", bowFile(10, -1), "currentBow: index -1 is out of range"},
        {"CurrentBowNotOwned", bowFile(10, 3),
         "currentBow: the equipped bow 3 is not owned (isBough is false)"},
        {"BowNotObject", bowFile(10, 0, 4, "[]"), "arrInfoBow[4]: expected an object, got array"},
        {"AtkMissing", bowFile(10, 0, 2, bow(R"("def": 1, "hp": 2, "price": 100)")),
         "arrInfoBow[2].atk: required field is missing"},
        {"AtkTooLarge",
         bowFile(10, 0, 2, bow(R"("atk": 2147483648, "def": 1, "hp": 2, "price": 1)")),
         "arrInfoBow[2].atk: integer 2147483648 does not fit in 32 bits"},
        {"AtkFarNegative",
         bowFile(10, 0, 2, bow(R"("atk": -9999999999, "def": 1, "hp": 2, "price": 1)")),
         "arrInfoBow[2].atk: integer -9999999999 does not fit in 32 bits"},
        {"AtkZero", bowFile(10, 0, 2, bow(R"("atk": 0, "def": 1, "hp": 2, "price": 1)")),
         "arrInfoBow[2].atk: 0 is out of range (1 to 100000)"},
        {"AtkAsBool", bowFile(10, 0, 2, bow(R"("atk": true, "def": 1, "hp": 2, "price": 1)")),
         "arrInfoBow[2].atk: expected an integer, got boolean true"},
        {"DefNegative", bowFile(10, 0, 1, bow(R"("atk": 30, "def": -1, "hp": 2, "price": 1)")),
         "arrInfoBow[1].def: -1 is out of range (0 to 100000)"},
        {"HpHuge", bowFile(10, 0, 1, bow(R"("atk": 30, "def": 1, "hp": 100001, "price": 1)")),
         "arrInfoBow[1].hp: 100001 is out of range (0 to 100000)"},
        {"PriceNegative", bowFile(10, 0, 1, bow(R"("atk": 30, "def": 1, "hp": 2, "price": -5)")),
         "arrInfoBow[1].price: -5 is out of range"},
        {"UpgradedTooOften", bowFile(10, 0, 5, bow(kStats + R"(, "numUpgraded": 6)")),
         "arrInfoBow[5].numUpgraded: 6 is out of range (0 to 5)"},
        {"VideoCountNegative", bowFile(10, 0, 5, bow(kStats + R"(, "numVideo": -1)")),
         "arrInfoBow[5].numVideo: -1 is out of range"},
        {"VideosWatchedNegative", bowFile(10, 0, 5, bow(kStats + R"(, "numVideoWatched": -2)")),
         "arrInfoBow[5].numVideoWatched: -2 is out of range"},
        {"VideosDoneButNotOwned",
         bowFile(10, 0, 5, bow(kStats + R"(, "numVideo": 3, "numVideoWatched": 3)")),
         "arrInfoBow[5].isBough: every video was watched but the bow is not owned"},
        {"SpriteMissing", bowFile(10, 0, 7, R"({"atk": 30, "def": 1, "hp": 2, "price": 1,
             "spriteArrow": "a"})"),
         "arrInfoBow[7].sprite: required field is missing"},
        {"SpriteEmpty", bowFile(10, 0, 7, R"({"atk": 30, "def": 1, "hp": 2, "price": 1,
             "sprite": "", "spriteArrow": "a"})"),
         "arrInfoBow[7].sprite: picture name is empty"},
        {"SpriteArrowNotString", bowFile(10, 0, 7, R"({"atk": 30, "def": 1, "hp": 2, "price": 1,
             "sprite": "b", "spriteArrow": 7})"),
         "arrInfoBow[7].spriteArrow: expected a string, got number 7"},
        {"OwnedAsString", bowFile(10, 0, 3, bow(kStats + R"(, "isBough": "true")")),
         R"(arrInfoBow[3].isBough: expected true or false, got string "true")"},
        {"MisspeltOwned", bowFile(10, 0, 3, bow(kStats + R"(, "isBought": true)")),
         R"(arrInfoBow[3].isBought: unknown field "isBought" (did you mean "isBough"?))"},
        {"DuplicateStat", bowFile(10, 0, 3, bow(kStats + R"(, "atk": 90)")),
         "arrInfoBow[3].atk: field given twice"},
    };
}

// Keeps gtest from dumping the raw bytes of a case.
void PrintTo(const BrokenBowFile& c, std::ostream* os) {
    *os << c.name;
}

// Only binds the parameter type; the cases share no state, since each test run makes its own
// folder.
class BrokenBowFileTest : public ::testing::TestWithParam<BrokenBowFile> {};

// Goes through a real file rather than parseDataBow, because the message has to begin with the
// path that was loaded.
TEST_P(BrokenBowFileTest, NamesTheFilePathAndProblemAndGivesNoRecord) {
    const DataTestFiles files;
    const std::string path = files.write("bows.json", GetParam().text);
    const DataResult<DataBow> result = loadDataBow(path);
    ASSERT_TRUE(std::holds_alternative<DataError>(result)) << "a broken file gave a record";
    const std::string& message = std::get<DataError>(result).message;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    // One printable line, whatever bytes the broken file held.
    for (const char c : message) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
        // where it is unsigned they fail the second.
        ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " in: " << message;
    }
}

// Without the name generator gtest would number the cases, and a failure would not say which row
// broke.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenBowFileTest, ::testing::ValuesIn(brokenBowFiles()),
                         [](const auto& p) { return std::string(p.param.name); });

// The folder exists but nothing is written to it, so the name alone is what cannot be found.
TEST(DataBowLoad, MissingFileIsReported) {
    const DataTestFiles files;
    const auto result = loadDataBow(files.path("bows.json"));
    ASSERT_TRUE(std::holds_alternative<DataError>(result));
    EXPECT_EQ(std::get<DataError>(result).message, files.path("bows.json") + ": file not found");
}

// The numbers differ from each other so that two swapped members show up. They must also pass
// validation: 6 videos watched of 15, 3 upgrades of at most 5, and isBough true because bow 4 is
// equipped. The key with a leading underscore must be accepted as a note.
TEST(DataBowLoad, EveryFieldLandsInItsOwnMember) {
    const std::string oneOfEach = R"({"atk": 11, "def": 12, "hp": 13, "price": 14, "numVideo": 15,
        "numVideoWatched": 6, "numUpgraded": 3, "sprite": "bow_x", "spriteArrow": "arrow_x",
        "isBough": true, "_name": "notes are skipped"})";
    const auto result = parseDataBow(bowFile(10, 4, 4, oneOfEach), "test");
    // The streamed std::get runs only when the assertion fails, so it does not throw on a good
    // record.
    ASSERT_TRUE(std::holds_alternative<DataBow>(result)) << std::get<DataError>(result).message;
    const DataBow& data = std::get<DataBow>(result);
    EXPECT_EQ(data.currentBow, 4);
    ASSERT_EQ(data.arrInfoBow.size(), 10u);
    const BowInfo& b = data.arrInfoBow[4];
    EXPECT_EQ(b.atk, 11);
    EXPECT_EQ(b.def, 12);
    EXPECT_EQ(b.hp, 13);
    EXPECT_EQ(b.price, 14);
    EXPECT_EQ(b.numVideo, 15);
    EXPECT_EQ(b.numVideoWatched, 6);
    EXPECT_EQ(b.numUpgraded, 3);
    EXPECT_EQ(b.sprite, "bow_x");
    EXPECT_EQ(b.spriteArrow, "arrow_x");
    EXPECT_TRUE(b.isBough);
    // Optional counters default to zero, ownership to false.
    const BowInfo& plain = data.arrInfoBow[7];
    EXPECT_EQ(plain.atk, 37);
    // One sum covers three counters because negative counters are refused, so they cannot cancel
    // out.
    EXPECT_EQ(plain.numVideo + plain.numVideoWatched + plain.numUpgraded, 0);
    EXPECT_FALSE(plain.isBough);
}

TEST(DataBowValidate, ShopChangesKeepTheRecordValidUpToTheLastUpgrade) {
    auto loaded = parseDataBow(bowFile(10), "bows.json");
    ASSERT_TRUE(std::holds_alternative<DataBow>(loaded));
    DataBow data = std::get<DataBow>(loaded);

    // What the shop does: videos unlock bow 2, bow 2 is equipped and upgraded five times.
    BowInfo& b = data.arrInfoBow[2];
    // Validation runs only after all these changes. Between them the record can be invalid: with 2
    // of 2 videos watched and isBough still false it would be refused.
    b.numVideo = 2;
    b.numVideoWatched = 2;
    b.isBough = true;
    data.currentBow = 2;
    // Bow 2 starts at attack 32, defence 1 and health 2, so five upgrades end at 57, 26 and 27,
    // far below the limit of 100000. Only the upgrade count can therefore become invalid.
    for (int i = 0; i < kMaxUpgrades; ++i) {
        ++b.numUpgraded;
        b.atk += 5;
        b.def += 5;
        b.hp += 5;
        EXPECT_FALSE(validateDataBow(data, "bows.json")) << "after upgrade " << i + 1;
    }
    ++b.numUpgraded;
    const auto tooMany = validateDataBow(data, "bows.json");
    ASSERT_TRUE(tooMany);
    EXPECT_EQ(tooMany->message, "bows.json: arrInfoBow[2].numUpgraded: 6 is out of range (0 to 5)");

    // Back to five upgrades, so that the unowned equipped bow is the only problem left to report.
    --b.numUpgraded;
    data.currentBow = 3;  // equipping a bow that is not owned
    const auto notOwned = validateDataBow(data, "bows.json");
    ASSERT_TRUE(notOwned);
    EXPECT_NE(notOwned->message.find("currentBow: the equipped bow 3 is not owned"),
              std::string::npos);
}

}  // namespace
