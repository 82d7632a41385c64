/*
 * Turns command-line text into the automatic player's settings and refuses values or combinations
 * that make no sense. Each flag's handler stores into this object and returns an empty string, or
 * a message when the value is bad. check() looks across the flags, which a handler can't do
 * because a related flag may still come later. adjust() then sets the frame count of some headless
 * runs, so both belong after the parsing.
 */
#include "bot/AutoplayOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/App.h"

namespace bot {

namespace {

// An output the run writes at its end must be writable before it starts.
std::string checkOutput(const std::string& flag, const std::string& path) {
    namespace fs = std::filesystem;
    // With an error_code, a failed file query does not throw while the command line is being read.
    std::error_code ec;
    if (path.empty()) return flag + " wants a file name, got nothing";
    if (fs::is_directory(path, ec)) return flag + ": " + path + " is a folder, not a file";
    const bool existed = fs::exists(path, ec);
    {
        // Append mode creates a missing file yet keeps the content of one already there, which
        // plain writing would cut to nothing.
        std::ofstream probe(path, std::ios::app);
        if (!probe) return flag + ": cannot write " + path;
    }
    // The inner block has closed the probe by now, since some platforms refuse to delete an open
    // file. A file that was there before stays.
    if (!existed) fs::remove(path, ec);
    return {};
}

}  // namespace

// The handlers capture this, so a copy of the object made before the parsing would not receive the
// values.
void AutoplayOptions::addFlags(engine::AppSetup& setup) {
    setup.flags.push_back({"--autoplay", "",
                           "Let the automatic player play (through the same pointer events as "
                           "a mouse)",
                           [this](const std::string&) {
                               enabled = true;
                               return std::string();
                           }});
    setup.flags.push_back(
        {"--skill", "S",
         "The automatic player's aim, from 0 (wild) to 1 (exact); 0.8 by default. With "
         "--versus, A,B gives player 1 and player 2 their own",
         [this](const std::string& v) {
             const auto parse = [](const std::string& text, float& out) {
                 double value = 0;
                 const char* first = text.data();
                 const char* last = first + text.size();
                 // The fixed format takes no exponent: "1e-1" stops at the e and fails the ptr !=
                 // last test. from_chars also reads "inf" and "nan", hence the isfinite test.
                 auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
                 if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(value) ||
                     value < 0 || value > 1) {
                     return false;
                 }
                 out = static_cast<float>(value);
                 return true;
             };
             const size_t comma = v.find(',');
             if (comma == std::string::npos) {
                 float value = 0;
                 if (!parse(v, value)) {
                     return "--skill wants a number from 0 to 1, got \"" + v + "\"";
                 }
                 settings.skill = value;
                 // One number fills both sides as well as settings.skill, so it works whether
                 // --versus comes before, after or not at all.
                 versusSkills = {value, value};
             } else {
                 std::array<float, 2> both{};
                 // The split is at the first comma, so "0.5,0.6,0.7" leaves "0.6,0.7" as the
                 // second half, which parse refuses, as it does the empty half of "0.5,". Parsing
                 // into a local keeps versusSkills unchanged on failure.
                 if (!parse(v.substr(0, comma), both[0]) || !parse(v.substr(comma + 1), both[1])) {
                     return "--skill wants one number from 0 to 1 or two (A,B), got \"" + v + "\"";
                 }
                 versusSkills = both;
                 skillPerSide = true;
             }
             skillGiven = true;
             return std::string();
         }});
    setup.flags.push_back(
        {"--levels", "N", "The automatic player stops after N levels ended (won or lost)",
         [this](const std::string& v) {
             int value = 0;
             const char* first = v.data();
             const char* last = first + v.size();
             auto [ptr, ec] = std::from_chars(first, last, value);
             // A number too large for int sets ec, "12x" leaves ptr short of last, and "0" or "-3"
             // falls below 1.
             if (v.empty() || v[0] == '+' || ec != std::errc() || ptr != last || value < 1 ||
                 value > 1'000'000) {
                 return "--levels wants a whole number from 1 to 1000000, got \"" + v + "\"";
             }
             settings.levels = value;
             levelsGiven = true;
             return std::string();
         }});
    setup.flags.push_back({"--no-shop", "",
                           "The automatic player never opens the shop (it plays with the bows "
                           "the save holds)",
                           [this](const std::string&) {
                               settings.shop = false;
                               noShopGiven = true;
                               return std::string();
                           }});
    setup.flags.push_back({"--versus", "",
                           "The automatic player plays the two-player duel, both sides, "
                           "from the home screen's 2 PLAYERS (--levels N: N matches)",
                           [this](const std::string&) {
                               versus = true;
                               return std::string();
                           }});
    setup.flags.push_back({"--report", "FILE.csv",
                           "Write a row per level the automatic player played to FILE.csv",
                           [this](const std::string& v) {
                               // checkOutput() refuses an empty name, so after a good parse
                               // check() can take a non-empty path as the sign that the flag was
                               // given.
                               reportPath = v;
                               return checkOutput("--report", v);
                           }});
    setup.flags.push_back({"--plot", "FILE.png",
                           "Draw the automatic player's win rate and duel length by level to "
                           "FILE.png",
                           [this](const std::string& v) {
                               plotPath = v;
                               return checkOutput("--plot", v);
                           }});
}

std::string AutoplayOptions::check() const {
    if (versus && !enabled) return "--versus needs --autoplay";
    if (skillPerSide && !versus) return "--skill A,B (one per side) needs --versus";
    if (versus && (noShopGiven || !reportPath.empty() || !plotPath.empty())) {
        return "--no-shop, --report and --plot are for the campaign, not --versus";
    }
    // From here on the player is off, and each flag that would then have no effect is reported,
    // the first one found only.
    if (enabled) return {};
    if (skillGiven) return "--skill needs --autoplay";
    if (levelsGiven) return "--levels needs --autoplay";
    if (noShopGiven) return "--no-shop needs --autoplay";
    if (!reportPath.empty()) return "--report needs --autoplay";
    if (!plotPath.empty()) return "--plot needs --autoplay";
    return {};
}

void AutoplayOptions::adjust(engine::AppOptions& options) const {
    // A frame count other than 0 is left alone. --versus qualifies even with no levels set,
    // because Autoplay then plays one match.
    if (enabled && options.headless && options.frames == 0 && (settings.levels > 0 || versus)) {
        options.frames = engine::InputScript::kMaxFrame;
    }
}

}  // namespace bot
