#include "engine/WebPlatform.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "engine/App.h"
#include "engine/SceneDump.h"

namespace engine {
namespace {

App* running = nullptr;
int turnsPerFrame = 1;

void turnOnce(void* arg) {
    App& app = *static_cast<App*>(arg);
    for (int i = 0; i < turnsPerFrame; ++i) {
        if (!app.turn()) break;
        if (i + 1 == turnsPerFrame) return;
    }
    emscripten_cancel_main_loop();
    const int code = app.finishRun(app.finishLoop());
    running = nullptr;
    EM_ASM(
        {
            if (Module.archerFinished) Module.archerFinished($0);
        },
        code);
}

}  // namespace

void webRunLoop(App& app) {
    running = &app;
    // The page may ask for several turns an animation frame (?fast=N): a scripted or
    // automatic run with a fixed step plays the same, sooner.
    turnsPerFrame = std::clamp(EM_ASM_INT({ return Module.archerTurnsPerFrame | 0; }), 1, 100);
    app.startLoop();
    // 0 frames a second: the browser's animation frame. Does not return.
    emscripten_set_main_loop_arg(&turnOnce, &app, 0, 1);
}

void webSaved() {
    EM_ASM({
        if (Module.archerPersist) Module.archerPersist();
    });
}

bool webSaveTaken() {
    return EM_ASM_INT({ return Module.archerSaveTaken ? 1 : 0; }) != 0;
}

}  // namespace engine

// Called by the page (and its tests).
extern "C" {

// The live scene as JSON (the same dump as --dump writes at exit); "" between runs. The
// text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* archer_dump() {
    static std::string text;
    text = engine::running ? engine::dumpRuntime(engine::running->runtime()).dump() : "";
    return text.c_str();
}

// The browser's back gesture: the game's back key, as Escape is.
EMSCRIPTEN_KEEPALIVE void archer_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}
}

#endif
