#pragma once
// What the game asks of the platform around it: open a web or store address in the
// browser, quit, and the screen size in pixels.
//
// Only well-formed http:// and https:// addresses are opened; anything else (file:,
// javascript:, a store scheme, spaces, control characters, user@host forms) is refused
// with a log line. The address goes to SDL_OpenURL as one argument; no shell and no
// command line is ever built from it. In a headless run nothing is opened: the address is
// recorded so tests can read it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/EngineSystem.h"

namespace engine {

class AppServices : public EngineSystem {
  public:
    explicit AppServices(Runtime& runtime);

    // Opens `address` in the browser (records it when headless). False when refused or
    // when the platform could not open it.
    bool openURL(std::string_view address);
    // The last address accepted by openURL (empty before any), and how many were.
    [[nodiscard]] const std::string& lastOpenedURL() const { return lastOpened_; }
    [[nodiscard]] int64_t openedCount() const { return opened_; }

    // True for an address openURL would open.
    [[nodiscard]] static bool isOpenableAddress(std::string_view address);

    // Ends the app after this frame.
    void quit();

    [[nodiscard]] int screenWidth() const;
    [[nodiscard]] int screenHeight() const;

    // Record instead of opening even in a windowed run (set for headless runs).
    bool recordOnly = false;

  private:
    std::string lastOpened_;
    int64_t opened_ = 0;
};

}  // namespace engine
