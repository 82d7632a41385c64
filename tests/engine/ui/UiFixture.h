#pragma once
// A headless runtime with one canvas, helpers to build UI objects, to send pointer events
// in canvas units and to read drawn pixels back in canvas units.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using engine::Color;
using engine::GameObject;
using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;

inline engine::RuntimeConfig screen(int w, int h) {
    engine::RuntimeConfig c;
    c.assetDir = ARCHER_ASSET_DIR;  // the shipped fonts
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
}

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class UiFixture {
  public:
    explicit UiFixture(int w = 720, int h = 1280) : rt(screen(w, h)) {
        rt.system<engine::Graphics>().clearColor = Color::black();
        canvasObj = &rt.activeScene().createObject("Canvas");
        canvas = &canvasObj->addComponent<engine::Canvas>();
    }

    engine::Graphics& gfx() { return rt.system<engine::Graphics>(); }
    engine::UiSystem& ui() { return rt.system<engine::UiSystem>(); }

    // A child with a rect centred `pos` away from its parent rect's centre (canvas units when
    // `parent` is the canvas).
    GameObject& make(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject& o = rt.activeScene().createObject(name, parent ? parent : canvasObj);
        engine::UiRect& r = engine::uiRect(o);
        r.sizeDelta = size;
        r.setAnchoredPosition(pos);
        return o;
    }
    engine::Image& image(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                         Color c = Color::white()) {
        GameObject& o = make(name, parent, pos, size);
        auto& img = o.addComponent<engine::Image>();
        img.color = c;
        return img;
    }

    Vec2 toScreen(Vec2 canvasPos) const { return canvas->canvasToScreen(canvasPos); }
    void send(PointerPhase phase, Vec2 canvasPos, int64_t id = 1) {
        rt.queuePointer({phase, id, toScreen(canvasPos)});
    }
    void frame(float dt = 1.0f / 60.0f) { rt.frame(dt); }
    // Down, then up at the same point, each in its own frame.
    void tap(Vec2 canvasPos, int64_t id = 1) {
        send(PointerPhase::Down, canvasPos, id);
        frame();
        send(PointerPhase::Up, canvasPos, id);
        frame();
    }

    // The drawn pixel under a canvas point (after a frame).
    Rgba pixel(Vec2 canvasPos) const {
        SDL_Surface* s = const_cast<UiFixture*>(this)->gfx().offscreen();
        const Vec2 p = canvas->canvasToPixels().transformPoint(canvasPos);
        const int x = static_cast<int>(std::floor(p.x));
        const int y = static_cast<int>(std::floor(p.y));
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
        const auto* px = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {px[0], px[1], px[2], px[3]};
    }

    engine::Runtime rt;
    GameObject* canvasObj = nullptr;
    engine::Canvas* canvas = nullptr;
};

inline bool near(const Rgba& p, int r, int g, int b, int tol = 12) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

inline std::string str(const Rgba& p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

}  // namespace uitest
