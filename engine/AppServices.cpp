/*
 * Passes the game's requests on to the platform around it. An address is checked, handed to SDL
 * unless the run only records, and noted last; quitting and the screen size go straight through to
 * the runtime.
 */
#include "engine/AppServices.h"

#include <string>

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/WebAddress.h"

namespace engine {
namespace {

// The address as it may be shown in a log line: printable, and not too long.
std::string forLog(std::string_view address) {
    std::string out;
    for (char c : address.substr(0, 120)) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes outside 0x20 to 0x7e become '?', so a newline in a refused address cannot split
        // the log line.
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    if (address.size() > 120) out += "...";
    return out;
}

}  // namespace

AppServices::AppServices(Runtime& runtime)
    : EngineSystem(runtime), recordOnly(runtime.config().headless) {}

bool AppServices::isOpenableAddress(std::string_view address) {
    return isOpenableWebAddress(address);
}

bool AppServices::openURL(std::string_view address) {
    if (!isOpenableAddress(address)) {
        LOG_WARN("refused to open \"%s\": only http:// and https:// web addresses are opened",
                 forLog(address).c_str());
        return false;
    }
    if (!recordOnly) {
        // SDL takes a NUL-terminated string, which a string_view does not promise.
        const std::string url(address);
        if (SDL_OpenURL(url.c_str()) != 0) {
            LOG_WARN("could not open %s: %s", url.c_str(), SDL_GetError());
            return false;
        }
    }
    // A refused or failed open has returned by now and leaves the last address and the count
    // untouched.
    lastOpened_.assign(address);
    ++opened_;
    return true;
}

void AppServices::quit() {
    runtime().quit();
}

int AppServices::screenWidth() const {
    return runtime().screenWidth();
}
int AppServices::screenHeight() const {
    return runtime().screenHeight();
}

}  // namespace engine
