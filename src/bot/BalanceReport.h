#pragma once
// How each level played: one row per level that ended (won or lost), written as CSV with
// a header line, and read back for the chart.
//
//   level,segments,result,game seconds,shots,hits,head shots,damage taken,coins earned,skill
//   1,3,won,41.20,9,7,1,64,135,0.80
//
// A report of campaigns (levels played in order on one save, a lost level tried again)
// adds two columns: which try of the level the row was, and the campaign it belongs to
// (0 for a play on its own). Last come the boosters the player used and bought in the level
// (reports written before they were counted lack the two and read as 0).

#include <optional>
#include <string>
#include <vector>

namespace bot {

struct LevelResult {
    int level = 0;  // as the game shows it: "Level 1" is 1
    int segments = 0;
    bool won = false;
    double seconds = 0;  // game seconds from the start of play to the end screen
    int shots = 0;
    int hits = 0;
    int headShots = 0;
    int damageTaken = 0;
    int coinsEarned = 0;
    float skill = 0;
    int attempt = 1;   // the how-manyth try of the level running, in its run
    int campaign = 0;  // the campaign the row belongs to; 0: a play on its own
    int boostersUsed = 0;
    int boostersBought = 0;
};

class BalanceReport {
  public:
    static constexpr const char* kHeader =
        "level,segments,result,game seconds,shots,hits,head shots,damage taken,coins earned,"
        "skill";

    static constexpr const char* kTriesColumns = ",try,campaign";
    static constexpr const char* kBoosterColumns = ",boosters used,boosters bought";

    std::vector<LevelResult> rows;
    // Writes the try and campaign columns too.
    bool withTries = false;
    // Writes (or read) the booster columns.
    bool withBoosters = false;

    // Adds the row of a level that just ended in a run of levels played in order: after a
    // loss of the same level it is the next try, else the first.
    void add(LevelResult row);

    // The CSV text: the header, then a row per level.
    [[nodiscard]] std::string csv() const;
    // Writes csv() to `path`; false with `error` set when it cannot.
    bool write(const std::string& path, std::string& error) const;
    // Reads rows from CSV text (the header line first, with or without the try and campaign
    // columns); nothing, with `error` set to "line N: problem", on anything else.
    static std::optional<BalanceReport> parse(const std::string& text, std::string& error);
    static std::optional<BalanceReport> read(const std::string& path, std::string& error);
};

}  // namespace bot
