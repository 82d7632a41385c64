/*
 * Options are first registered as pointers to the caller's variables, then parsing walks the words
 * in flag and value pairs and writes through those pointers. The variables must therefore outlive
 * the parse, and a flag registered after it has no effect. Values stored before a bad word stay
 * stored.
 */
#include "TrialCommandLine.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

TrialCommandLine::TrialCommandLine(std::string tool, std::string usage)
    : tool_(std::move(tool)), usage_(std::move(usage)) {}

void TrialCommandLine::number(std::string flag, uint64_t& out, bool positive) {
    options_.push_back({std::move(flag), &out, positive, nullptr, nullptr});
}

void TrialCommandLine::text(std::string flag, std::string& out) {
    options_.push_back({std::move(flag), nullptr, false, &out, nullptr});
}

void TrialCommandLine::folder(std::string flag, fs::path& out) {
    options_.push_back({std::move(flag), nullptr, false, nullptr, &out});
}

bool TrialCommandLine::take(const Option& o, const char* value) const {
    if (o.number) {
        uint64_t n = 0;
        // Parsing into a local leaves the caller's variable, and so its default, untouched when
        // the value is refused.
        if (!parseNumber(value, n) || (o.positive && n == 0)) return false;
        *o.number = n;
    } else if (o.text) {
        *o.text = value;
    } else if (o.folder) {
        *o.folder = value;
    }
    return true;
}

bool TrialCommandLine::parse(int argc, const char* const* argv) const {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--" && passOn_) {
            // For "tool --n 5 -- a b", i is 3 here and the list becomes "a", "b"; earlier contents
            // are replaced.
            passOn_->assign(argv + i + 1, argv + argc);
            return true;
        }
        const Option* option = nullptr;
        for (const Option& o : options_)
            if (o.flag == word) option = &o;
        // The order matters: the option and the next word must exist before either is used.
        if (!option || i + 1 >= argc || !take(*option, argv[i + 1])) {
            complain("bad argument \"" + std::string(word) + "\"; use " + usage_);
            return false;
        }
        // Skips the value, so even "--" right after a flag is taken as its value.
        ++i;
    }
    return true;
}

fs::path TrialCommandLine::scratchFolder(const std::string& prefix) {
    // The process id keeps tools running at once apart; nothing is created here.
    return fs::temp_directory_path() / (prefix + std::to_string(getpid()));
}

bool TrialCommandLine::freshFolder(const fs::path& dir) const {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (!ec && fs::is_directory(dir, ec)) return true;
    complain("cannot make " + dir.string() + ": " +
             (ec ? ec.message() : std::string("not a folder")));
    return false;
}

void TrialCommandLine::complain(const std::string& message) const {
    std::fprintf(stderr, "%s: %s\n", tool_.c_str(), message.c_str());
}

bool TrialCommandLine::parseNumber(std::string_view text, uint64_t& out) {
    // "12x" stops at the x and fails the end check; a sign, a leading space or a number over 64
    // bits fails too.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}
