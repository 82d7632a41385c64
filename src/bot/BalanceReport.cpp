/*
 * Keeps the level results of a run and carries them to and from CSV text. csv() and parse() must
 * agree on the column order: ten base columns, then the two for tries, then the two for boosters,
 * with the header telling which groups are there. read() and write() wrap these two for files, and
 * failures come back as a message in error.
 */
#include "bot/BalanceReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/OutputFile.h"

namespace bot {

namespace {

// There is always at least one field, and empty ones are kept: "1,,2" gives three and "1," gives
// two. Quotes have no special meaning.
std::vector<std::string> splitCommas(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == ',') {
            out.emplace_back();
        } else if (c != '\r') {
            out.back() += c;
        }
    }
    return out;
}

// The whole text must be the number: "12x", " 12", an empty field and a value too large for T all
// fail.
template <typename T>
bool number(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return !text.empty() && ec == std::errc() && ptr == last;
}

}  // namespace

// Sets the attempt itself, whatever the caller put there, by looking at the last row. Level 3
// lost, lost, won and played again gives 1, 2, 3 and 1; a change of level also starts again at 1.
// Rows must therefore be added in playing order.
void BalanceReport::add(LevelResult row) {
    const LevelResult* before = rows.empty() ? nullptr : &rows.back();
    row.attempt = before && before->level == row.level && !before->won ? before->attempt + 1 : 1;
    rows.push_back(row);
}

std::string BalanceReport::csv() const {
    std::string out = std::string(kHeader) + (withTries ? kTriesColumns : "") +
                      (withBoosters ? kBoosterColumns : "") + "\n";
    char line[256];
    for (const LevelResult& r : rows) {
        // Seconds and skill are rounded to two decimals, so a report read back can differ slightly
        // from the one in memory.
        std::snprintf(line, sizeof line, "%d,%d,%s,%.2f,%d,%d,%d,%d,%d,%.2f", r.level, r.segments,
                      r.won ? "won" : "lost", r.seconds, r.shots, r.hits, r.headShots,
                      r.damageTaken, r.coinsEarned, static_cast<double>(r.skill));
        out += line;
        if (withTries) {
            std::snprintf(line, sizeof line, ",%d,%d", r.attempt, r.campaign);
            out += line;
        }
        if (withBoosters) {
            std::snprintf(line, sizeof line, ",%d,%d", r.boostersUsed, r.boostersBought);
            out += line;
        }
        out += '\n';
    }
    return out;
}

bool BalanceReport::write(const std::string& path, std::string& error) const {
    return engine::writeWholeFile(path, csv(), error);
}

std::optional<BalanceReport> BalanceReport::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    BalanceReport report;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n == 1) {
            bool known = false;
            for (bool tries : {false, true}) {
                for (bool boosters : {false, true}) {
                    // Both column groups are optional, which makes four possible headers. The
                    // match is exact and sets how each later row is read.
                    if (line == std::string(kHeader) + (tries ? kTriesColumns : "") +
                                    (boosters ? kBoosterColumns : "")) {
                        report.withTries = tries;
                        report.withBoosters = boosters;
                        known = true;
                    }
                }
            }
            if (!known) {
                error = "line 1: not a level report (the header is missing)";
                return std::nullopt;
            }
            continue;
        }
        // Blank lines are skipped but still counted in n, so the line number in an error matches
        // the file.
        if (line.empty()) continue;
        const auto f = splitCommas(line);
        LevelResult r;
        const size_t fields = 10 + (report.withTries ? 2 : 0) + (report.withBoosters ? 2 : 0);
        // Without the tries columns the booster columns move up from 12 to 10.
        const size_t b = report.withTries ? 12 : 10;  // the first booster column
        // The field count is tested first; the && chain then stops before f is indexed past its
        // end. The isfinite tests are needed because from_chars accepts "inf" and "nan".
        const bool ok =
            f.size() == fields && number(f[0], r.level) && number(f[1], r.segments) &&
            (f[2] == "won" || f[2] == "lost") && number(f[3], r.seconds) && number(f[4], r.shots) &&
            number(f[5], r.hits) && number(f[6], r.headShots) && number(f[7], r.damageTaken) &&
            number(f[8], r.coinsEarned) && number(f[9], r.skill) && std::isfinite(r.seconds) &&
            std::isfinite(r.skill) && r.level > 0 &&
            (!report.withTries || (number(f[10], r.attempt) && number(f[11], r.campaign) &&
                                   r.attempt > 0 && r.campaign >= 0)) &&
            (!report.withBoosters ||
             (number(f[b], r.boostersUsed) && number(f[b + 1], r.boostersBought) &&
              r.boostersUsed >= 0 && r.boostersBought >= 0));
        if (!ok) {
            error = "line " + std::to_string(n) + ": not a row of " +
                    (fields == 10   ? "ten"
                     : fields == 12 ? "twelve"
                                    : "fourteen") +
                    " fields";
            return std::nullopt;
        }
        r.won = f[2] == "won";
        report.rows.push_back(r);
    }
    // Text without a single line never reaches the header test. A header alone is a valid report
    // with no rows.
    if (n == 0) {
        error = "line 1: empty";
        return std::nullopt;
    }
    return report;
}

std::optional<BalanceReport> BalanceReport::read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto r = parse(text.str(), error);
    if (!r) error = path + ":" + error.substr(5);
    return r;
}

}  // namespace bot
