/*
 * Turns SDL events into engine pointer events, back and pause flags, and a quit flag. The handle
 * method updates the held state of the mouse and fingers and queues the results in pending_, which
 * gathers until take hands it over. Moves and releases are queued only for a pointer whose press
 * was seen, so each Up follows a Down with the same id. Losing focus or going to the background
 * releases every held pointer first.
 */
#include "engine/InputRouter.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

InputRouter::InputRouter(int screenWidth, int screenHeight) {
    setScreenSize(screenWidth, screenHeight);
}

void InputRouter::setScreenSize(int width, int height) {
    // At least one pixel each way, so the clamps below keep a valid range even if a size of zero
    // is reported.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

Vec2 InputRouter::mouseToScreen(int x, int y) const {
    const auto w = static_cast<float>(width_);
    const auto h = static_cast<float>(height_);
    // The half aims at the pixel's centre, and y is flipped: in an 800 by 600 window, pixel (0, 0)
    // becomes (0.5, 599.5). The clamp holds a drag that leaves the window at its edge.
    const float sx = std::clamp(static_cast<float>(x) + 0.5f, 0.0f, w);
    const float sy = std::clamp(h - (static_cast<float>(y) + 0.5f), 0.0f, h);
    return {sx, sy};
}

Vec2 InputRouter::fingerToScreen(float x, float y) const {
    const auto w = static_cast<float>(width_);
    const auto h = static_cast<float>(height_);
    // Finger coordinates arrive as fractions of the window from the top-left, so they are scaled
    // rather than shifted by half a pixel: y = 0.25 at height 600 gives 450.
    return {std::clamp(x * w, 0.0f, w), std::clamp(h - y * h, 0.0f, h)};
}

void InputRouter::pointer(PointerPhase phase, int64_t id, Vec2 position) {
    pending_.pointers.push_back({phase, id, position});
}

InputRouter::Finger* InputRouter::findFinger(int64_t sdlId) {
    for (Finger& f : fingers_) {
        if (f.sdlId == sdlId) return &f;
    }
    return nullptr;
}

// Gives the smallest id not in use, starting at 1 because 0 is the mouse. With fingers 1 and 2
// down, lifting 1 lets the next touch be 1 again.
int64_t InputRouter::freeFingerId() const {
    for (int64_t id = 1;; ++id) {
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [&](const Finger& f) { return f.id == id; });
        if (!used) return id;
    }
}

void InputRouter::releaseAll() {
    if (mouseDown_) {
        mouseDown_ = false;
        // No release position is known here, so the last one seen is used. With the held state
        // cleared, a real release arriving later is ignored instead of queuing a second Up.
        pointer(PointerPhase::Up, 0, mouseLast_);
    }
    for (const Finger& f : fingers_) pointer(PointerPhase::Up, f.id, f.last);
    fingers_.clear();
}

void InputRouter::take(FrameInput& out) {
    out = pending_;
    // Emptied so that the same input is not delivered twice; quit_ is kept apart and stays set.
    pending_.clear();
}

bool InputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A touch already arrives as a finger; its mouse twin would click twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            const Vec2 p = mouseToScreen(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (mouseDown_) return false;
                mouseDown_ = true;
                mouseLast_ = p;
                pointer(PointerPhase::Down, 0, p);
            } else {
                if (!mouseDown_) return false;
                mouseDown_ = false;
                mouseLast_ = p;
                pointer(PointerPhase::Up, 0, p);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            const Vec2 p = mouseToScreen(e.motion.x, e.motion.y);
            // Compared after clamping, so a drag that runs on outside the window adds no moves
            // while its clamped point stays put.
            if (p == mouseLast_) return false;
            mouseLast_ = p;
            pointer(PointerPhase::Move, 0, p);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const Vec2 p = fingerToScreen(e.tfinger.x, e.tfinger.y);
            const auto sdlId = static_cast<int64_t>(e.tfinger.fingerId);
            Finger* f = findFinger(sdlId);
            if (e.type == SDL_FINGERDOWN) {
                if (f) return false;  // already down: a repeated report
                const int64_t id = freeFingerId();
                fingers_.push_back({sdlId, id, p});
                pointer(PointerPhase::Down, id, p);
                return true;
            }
            if (!f) return false;  // its down went elsewhere (before focus, say)
            if (e.type == SDL_FINGERMOTION) {
                if (p == f->last) return false;
                f->last = p;
                pointer(PointerPhase::Move, f->id, p);
                return true;
            }
            // The id is copied first because f points into fingers_, and the erase leaves it
            // invalid.
            const int64_t id = f->id;
            std::erase_if(fingers_, [&](const Finger& g) { return g.sdlId == sdlId; });
            pointer(PointerPhase::Up, id, p);
            return true;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) return false;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                pending_.back = true;
                return true;
            }
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Not HIDDEN: some drivers hide and show a new window once at start-up,
                // and a real hide comes with a minimise or a focus loss anyway.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    releaseAll();
                    pending_.pause = true;
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    return true;
                default:
                    return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            releaseAll();
            // Each count lets one trip to the background pass without a pause; held pointers are
            // released all the same.
            if (skipBackground_ > 0) {
                --skipBackground_;
                return true;
            }
            pending_.pause = true;
            return true;
        case SDL_APP_TERMINATING:
            // Last chance to save: pause (the app delivers it on the way out) and quit.
            releaseAll();
            pending_.pause = true;
            quit_ = true;
            return true;
        case SDL_QUIT:
            quit_ = true;
            return true;
        default:
            return false;
    }
}

}  // namespace engine
