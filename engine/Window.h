#pragma once
// The desktop (and later mobile) window: portrait 9:16, 450 x 800 by default (smaller when
// the display is), resizable and high-DPI aware. The renderer's logical size is the
// runtime's screen size (720 x 1280), so the game always draws and reads input in the
// same pixels whatever the window's size: SDL letterboxes the picture and maps pointer
// positions, and a recorded session replays the same on any window and headless.
//
// Events: input goes through an InputRouter (see there). Losing focus or minimising
// queues the runtime's pause; going to the background (mobile) emits the pause at once
// from the event filter when that is safe (on the main thread between frames), because
// the system may give the app no more time afterwards. Closing the window asks to quit.

#include <string>

#include "engine/InputRouter.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Runtime;

struct WindowConfig {
    std::string title = "app";
    int width = 450;
    int height = 800;
    bool vsync = true;
    // Not shown (tests on the dummy video driver).
    bool hidden = false;
};

class Window {
  public:
    Window(Runtime& runtime, WindowConfig config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when the window or its renderer could not be made; error() says why.
    [[nodiscard]] bool isOpen() const { return renderer_ != nullptr; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] SDL_Window* sdl() const { return window_; }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    [[nodiscard]] bool vsync() const { return vsync_; }

    // Reads every pending event into the router.
    void pollEvents();
    // Whether the window's picture may have been lost (shown again, resized, exposed)
    // since the last call.
    [[nodiscard]] bool takePictureLost() {
        const bool lost = pictureLost_;
        pictureLost_ = false;
        return lost;
    }
    [[nodiscard]] InputRouter& input() { return input_; }
    [[nodiscard]] bool closeRequested() const { return input_.quitRequested(); }

    // Shows what was drawn.
    void present();

    // Size of the renderer's output in pixels (the window's, times the display scale).
    void outputSize(int& width, int& height) const;

  private:
    static int eventFilter(void* self, union SDL_Event* event);

    Runtime& runtime_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    InputRouter input_;
    bool pictureLost_ = true;
    std::string error_;
    unsigned long mainThread_ = 0;
    bool vsync_ = false;
    bool initialised_ = false;
};

}  // namespace engine
