#pragma once
// Diagnostics to stderr. Warnings and errors are counted so smoke runs can fail on them.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Debug lines are diagnostics for whoever reads the code beside the log: hidden unless asked for.
enum class LogLevel { Debug, Info, Warning, Error };

void logMessage(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// printf-style helpers; the format checking of logMessage applies at each call.
#define LOG_DEBUG(...) ::engine::logMessage(::engine::LogLevel::Debug, __VA_ARGS__)
#define LOG_INFO(...) ::engine::logMessage(::engine::LogLevel::Info, __VA_ARGS__)
#define LOG_WARN(...) ::engine::logMessage(::engine::LogLevel::Warning, __VA_ARGS__)
#define LOG_ERROR(...) ::engine::logMessage(::engine::LogLevel::Error, __VA_ARGS__)

// `text` fit for one line of a terminal: control bytes (escape, bell, newline...) written as
// \xNN, and at most about `limit` characters, the rest counted. Every log line goes through
// it, so a data file's or a save's text cannot drive the terminal or flood it.
std::string printableLine(std::string_view text, size_t limit = 2000);

struct LogCounters {
    int64_t warnings = 0;
    int64_t errors = 0;
};
// Counts since start (or since the last reset).
LogCounters logCounters();
void resetLogCounters();
// Silences Info lines (tests and benchmarks); warnings and errors still print.
void setLogQuiet(bool quiet);
[[nodiscard]] bool logQuiet();
// Prints Debug lines too (off by default; quiet still silences them).
void setLogDebug(bool debug);

}  // namespace engine
