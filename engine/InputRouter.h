#pragma once
// Turns SDL events into what the game takes: pointer events in screen pixels (origin
// bottom-left, +y up), the back key, pause and quit. Mouse and touch share one path:
// mouse events that SDL made up from touches (and touches made up from the mouse) are
// dropped, so one tap is one pointer; a drag is tracked by its finger.
//
// Positions arrive as SDL hands them to a program whose renderer has a logical size equal
// to the screen: mouse positions in logical pixels (outside 0..size in the letterbox
// bars), finger positions as 0..1 of the letterboxed area. Taps in the bars are clamped
// to the nearest edge of the screen.
//
// Pointer ids: 0 is the mouse (left button); fingers get 1, 2, ... while they are down
// (the lowest free one), whatever ids the platform uses.

#include <cstdint>
#include <vector>

#include "engine/InputScript.h"
#include "engine/Math.h"

union SDL_Event;

namespace engine {

class InputRouter {
  public:
    InputRouter(int screenWidth, int screenHeight);

    void setScreenSize(int width, int height);
    [[nodiscard]] int screenWidth() const { return width_; }
    [[nodiscard]] int screenHeight() const { return height_; }

    // Takes one event; returns true when it meant something to the game.
    bool handle(const SDL_Event& event);
    // Lifts every pointer still down at its last position (focus lost mid-drag: the up
    // would never come).
    void releaseAll();

    // What came in since the last take; `out` is replaced.
    void take(FrameInput& out);
    // The window was closed or the app is terminating.
    [[nodiscard]] bool quitRequested() const { return quit_; }
    // The next background event was already handled by the window's event filter.
    void skipNextBackground() { ++skipBackground_; }

    // Logical mouse pixel (top-left origin) -> screen point, the pixel's centre, clamped.
    [[nodiscard]] Vec2 mouseToScreen(int x, int y) const;
    // Finger position (0..1 of the screen, top-left origin) -> screen point, clamped.
    [[nodiscard]] Vec2 fingerToScreen(float x, float y) const;

  private:
    struct Finger {
        int64_t sdlId;
        int64_t id;
        Vec2 last;
    };
    void pointer(PointerPhase phase, int64_t id, Vec2 position);
    Finger* findFinger(int64_t sdlId);
    int64_t freeFingerId() const;

    int width_;
    int height_;
    std::vector<Finger> fingers_;
    bool mouseDown_ = false;
    Vec2 mouseLast_;
    FrameInput pending_;
    bool quit_ = false;
    int skipBackground_ = 0;
};

}  // namespace engine
