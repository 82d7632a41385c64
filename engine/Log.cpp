/*
 * Formats a message, makes it printable and writes it to stderr as one tagged line. logMessage
 * first counts or drops the message by level, so a silenced one costs no formatting. The counters
 * and both switches are file-level state shared by all callers.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {
namespace {
LogCounters g_counters;
bool g_quiet = false;
bool g_debug = false;
}  // namespace

void logMessage(LogLevel level, const char* fmt, ...) {
    const char* tag = "info";
    if (level == LogLevel::Warning) {
        ++g_counters.warnings;
        tag = "warning";
    } else if (level == LogLevel::Error) {
        ++g_counters.errors;
        tag = "error";
    } else if (g_quiet || (level == LogLevel::Debug && !g_debug)) {
        return;
    } else if (level == LogLevel::Debug) {
        tag = "debug";
    }
    va_list args;
    va_start(args, fmt);
    // The measuring pass below uses up args, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The extra byte is for the terminator, which lands on the string's own closing null. A failed
    // format leaves the text empty, and the tag is still printed.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, again);
    va_end(again);
    const std::string line = "[" + std::string(tag) + "] " + printableLine(text) + "\n";
    // A log nobody reads (a closed pipe, a full disk) is not a reason to stop: the write's
    // failure is ignored.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string printableLine(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit) + 32);
    size_t i = 0;
    // The limit is tested before each byte and an escape adds four characters, so a newline met at
    // 1999 of 2000 ends at 2003.
    for (; i < text.size() && out.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char* const kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
            out += static_cast<char>(c);
        }
    }
    if (i < text.size()) {
        out += "... (";
        out += std::to_string(text.size() - i);
        out += " more bytes)";
    }
    return out;
}

LogCounters logCounters() {
    return g_counters;
}
void resetLogCounters() {
    g_counters = {};
}
void setLogQuiet(bool quiet) {
    g_quiet = quiet;
}
bool logQuiet() {
    return g_quiet;
}
void setLogDebug(bool debug) {
    g_debug = debug;
}

}  // namespace engine
