/*
 * Loads ALSA's library at run time and installs a callback that sends its messages to the debug
 * log. The callback also keeps one message under a mutex until takeFirstAlsaMessage hands it over,
 * so a caller installs it first, lets ALSA run, then takes the text.
 */
#include "engine/AlsaMessages.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/Log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define ARCHER_HAS_ALSA 1
#endif

namespace engine {
namespace {

// snd_lib_error_handler_t and snd_lib_error_set_handler, as ALSA's error.h declares them.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int err,
                             const char* fmt, ...);
using AlsaSetHandler = int (*)(AlsaHandler handler);

std::mutex g_mutex;
std::string g_first;

__attribute__((format(printf, 5, 6))) void onAlsaMessage(const char* file, int line,
                                                         const char* function, int err,
                                                         const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    // Text longer than 511 characters is cut to fit, with its terminator.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    (void)err;
    {
        // The block ends the lock before the logging call, so logging does not hold it.
        const std::lock_guard lock(g_mutex);
        if (g_first.empty()) g_first = text;
    }
    LOG_DEBUG("ALSA %s:%d (%s): %s", file ? file : "?", line, function ? function : "?", text);
}

AlsaSetHandler findSetHandler() {
#ifndef ARCHER_HAS_ALSA
    return nullptr;  // no ALSA where there is no Linux
#else
    // Never closed: SDL opens the same library and ALSA keeps the handler in it.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return nullptr;
    return reinterpret_cast<AlsaSetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
#endif
}

}  // namespace

bool catchAlsaMessages() {
    // The lookup runs once per process; a null from a failed load or a missing symbol is
    // remembered and gives false.
    static const AlsaSetHandler setHandler = findSetHandler();
    if (!setHandler) return false;
    return setHandler(&onAlsaMessage) == 0;
}

std::string takeFirstAlsaMessage() {
    const std::lock_guard lock(g_mutex);
    std::string first;
    first.swap(g_first);
    return first;
}

}  // namespace engine
