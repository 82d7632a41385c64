// The fuzz targets' inputs, replayed in the ordinary tests: every seed and every input the
// fuzzer once found a fault with (fuzz/regressions/<target>/) goes through the same entry
// as under the fuzzer, and must come back accepted or refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "FuzzInputs.h"
#include "QuietLog.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of the target's seeds and regressions; at least one must exist.
std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(ARCHER_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    return files;
}

using Entry = std::function<bool(std::string_view, std::string&)>;

TEST(FuzzCorpus, EveryKeptInputIsAcceptedOrRefusedWithAMessage) {
    const std::pair<std::string, Entry> targets[] = {{"level", fuzzinput::level},
                                                     {"bow", fuzzinput::bow},
                                                     {"settings", fuzzinput::settings},
                                                     {"script", fuzzinput::script}};
    for (const auto& [name, entry] : targets) {
        const auto files = inputsOf(name);
        EXPECT_FALSE(files.empty()) << name;
        for (const fs::path& f : files) {
            SCOPED_TRACE(f.string());
            std::string error;
            if (!entry(slurp(f), error)) {
                EXPECT_FALSE(error.empty());
                EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            }
        }
    }
    engine::setLogQuiet(true);
    const auto stores = inputsOf("store");
    EXPECT_FALSE(stores.empty());
    for (const fs::path& f : stores) {
        SCOPED_TRACE(f.string());
        EXPECT_GE(fuzzinput::store(slurp(f)), 0);
    }
    engine::setLogQuiet(testsupport::suiteLogQuiet());
}

TEST(FuzzCorpus, TheShippedDataIsASeedAndLoads) {
    std::string error;
    EXPECT_TRUE(
        fuzzinput::level(slurp(fs::path(ARCHER_FUZZ_DIR) / "corpus/level/shipped.json"), error))
        << error;
    EXPECT_TRUE(fuzzinput::bow(slurp(fs::path(ARCHER_FUZZ_DIR) / "corpus/bow/shipped.json"), error))
        << error;
    EXPECT_TRUE(
        fuzzinput::script(slurp(fs::path(ARCHER_FUZZ_DIR) / "corpus/script/taps.txt"), error))
        << error;
    EXPECT_TRUE(fuzzinput::settings(
        slurp(fs::path(ARCHER_FUZZ_DIR) / "corpus/settings/shipped.json"), error))
        << error;
    EXPECT_TRUE(fuzzinput::settings(
        slurp(fs::path(ARCHER_FUZZ_DIR) / "corpus/settings/ports-and-ipv6.json"), error))
        << error;
}

TEST(FuzzCorpus, SavedTextThatIsNotAValueReadsAsTheDefault) {
    engine::setLogQuiet(true);
    // 12 int keys, 2 volumes, 7 claims and 3 dates are read; a fresh store gives 24 defaults
    // (claims default to 0, the dates to parsing fallbacks).
    struct Case {
        std::string saved;
        int defaults;
    };
    const Case cases[] = {
        {"", 23},
        {"level=3\ncoins=250\nmusic=0.25", 20},
        {"level=2147483647", 23},                          // past the last level there is
        {"coins=-2147483648", 23},                         // below the smallest balance
        {"music=nan\nsound=-1", 23},                       // not a volume
        {"datetime=31-02-2019", 23},                       // no 31 February
        {"lasttimespin=13/10/2019:24:00:00", 23},          // no hour 24
        {"lasttimewatchads=13/10/2019:18:00:00junk", 23},  // trailing text
        {"datetime=12-10-2019", 22},                       // a real date is not a default
        {"claim3=1", 22},
        {"claim3=7", 23},
        {"score=abc", 23},                             // text where a number is
        {"level=1.5", 23},                             // a float where an int is
        {"lasttimespin=31/12/9999:23:59:59", 22},      // the latest time there is
        {"lasttimewatchads=01/01/0000:00:00:00", 22},  // the earliest
        {"lasttimespin=20191013", 23},                 // a number where a time is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(fuzzinput::store(c.saved), c.defaults);
    }
    engine::setLogQuiet(testsupport::suiteLogQuiet());
}

}  // namespace
