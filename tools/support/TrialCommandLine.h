#pragma once
// The command line of a trials tool: named options that take a value (whole numbers, words,
// folders), the words after "--" for the program under trial, and the scratch folder the
// trials run in. Problems are one line on stderr, "<tool>: <problem>".

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TrialCommandLine {
  public:
    // `usage` lists the options, as the bad-argument line shows them.
    TrialCommandLine(std::string tool, std::string usage);

    // Options, each followed by its value. A number option with `positive` refuses 0.
    void number(std::string flag, uint64_t& out, bool positive = false);
    void text(std::string flag, std::string& out);
    void folder(std::string flag, std::filesystem::path& out);
    // Takes the words after "--" into `out`; without it "--" is a bad argument.
    void passOn(std::vector<std::string>& out) { passOn_ = &out; }

    // Reads the words after the program's name; false after a line on stderr when one is
    // not an option, or lacks its value, or its value does not read.
    [[nodiscard]] bool parse(int argc, const char* const* argv) const;

    // A folder of this process's own under the system's temporary folder.
    [[nodiscard]] static std::filesystem::path scratchFolder(const std::string& prefix);
    // Empties `dir`, making it when missing; false after a line on stderr when it cannot.
    [[nodiscard]] bool freshFolder(const std::filesystem::path& dir) const;

    // "<tool>: <message>" on stderr.
    void complain(const std::string& message) const;

    // A whole decimal number and nothing else.
    [[nodiscard]] static bool parseNumber(std::string_view text, uint64_t& out);

  private:
    struct Option {
        std::string flag;
        uint64_t* number = nullptr;
        bool positive = false;
        std::string* text = nullptr;
        std::filesystem::path* folder = nullptr;
    };
    [[nodiscard]] bool take(const Option& o, const char* value) const;

    std::string tool_;
    std::string usage_;
    std::vector<Option> options_;
    std::vector<std::string>* passOn_ = nullptr;
};
