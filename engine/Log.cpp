#include "engine/Log.h"

#include <cstdio>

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
    std::fprintf(stderr, "[%s] ", tag);
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    std::fputc('\n', stderr);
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
