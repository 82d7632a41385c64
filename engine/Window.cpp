#include "engine/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

Window::Window(Runtime& runtime, WindowConfig config)
    : runtime_(runtime), input_(runtime.screenWidth(), runtime.screenHeight()) {
    // One input path: no mouse events made up from touches, no touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // With no GPU, Mesa's software rasteriser draws, by default on a thread per core: for a
    // phone-sized window those threads spend more CPU waiting on each other than drawing
    // (measured with scripts/window-cpu.sh under Xvfb on 15 cores: 80-120% of a core with
    // them, about 60% with one, at the same 60 frames a second and the same pixels). One
    // worker thread, unless the environment says otherwise; GPU drivers do not read it.
    SDL_setenv("LP_NUM_THREADS", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    initialised_ = true;
    mainThread_ = SDL_ThreadID();

    // Keep 9:16 and fit the usable display height.
    int w = std::max(config.width, 90);
    int h = std::max(config.height, 160);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 9 / 10) {
        h = usable.h * 9 / 10;
        w = h * 9 / 16;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (config.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) {
        // No GPU: the software renderer still draws everything.
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
        error_ = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        LOG_INFO("window %dx%d, renderer %s%s", w, h, info.name, vsync_ ? ", vsync" : "");
    }
    SDL_RenderSetLogicalSize(renderer_, runtime.screenWidth(), runtime.screenHeight());
    SDL_AddEventWatch(&Window::eventFilter, this);
}

Window::~Window() {
    if (initialised_) SDL_DelEventWatch(&Window::eventFilter, this);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::eventFilter(void* self, SDL_Event* event) {
    auto* w = static_cast<Window*>(self);
    if (event->type == SDL_APP_WILLENTERBACKGROUND) {
        // The system may stop us right after this: pause (and so save) now if we can.
        if (SDL_ThreadID() == w->mainThread_ && !w->runtime_.inFrame()) {
            w->input_.skipNextBackground();
            w->runtime_.onPause.emit();
        }
        // Otherwise the event itself, read from the queue, asks for the pause.
    }
#ifdef __EMSCRIPTEN__
    // A hidden tab gets no more animation frames, and a closing page none at all: pause
    // (and so save) now, from the browser's event, which comes between frames.
    const bool hidden =
        event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN;
    if ((hidden || event->type == SDL_APP_TERMINATING) && !w->runtime_.inFrame()) {
        w->runtime_.onPause.emit();
        w->runtime_.store().save();
    }
#endif
    return 1;
}

void Window::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
            e.type == SDL_RENDER_DEVICE_RESET) {
            pictureLost_ = true;
        }
        input_.handle(e);
    }
}

void Window::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

void Window::outputSize(int& width, int& height) const {
    width = height = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
}

}  // namespace engine
