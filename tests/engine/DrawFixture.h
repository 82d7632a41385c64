#pragma once
// A headless runtime with a camera that shows 10 units of height on the 720 x 1280
// offscreen screen (128 pixels per unit, world origin at the centre), and helpers to draw
// a frame and read its pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/SpriteRenderer.h"

namespace drawtest {

inline constexpr float kPixelsPerUnit = 128;

inline bool near(const engine::Color& a, const engine::Color& b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
           std::fabs(a.b - b.b) <= tol;
}

inline std::string describe(const engine::Color& c) {
    // snprintf rather than string concatenation: GCC 12 at -O3 warns falsely on the latter.
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(c.r),
                  static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
    return buf;
}

struct DrawFixture : ::testing::Test {
    engine::Runtime rt;
    engine::Graphics& gfx = rt.system<engine::Graphics>();
    engine::Camera* camera = nullptr;
    engine::PixelImage image;
    const engine::Color background{0, 0, 0, 1};

    void SetUp() override {
        engine::GameObject& cam = scene().createObject("Main Camera");
        cam.setLocalPosition({0, 0, -10});
        camera = &cam.addComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = background;
    }

    engine::Scene& scene() { return rt.activeScene(); }

    // A flat square sprite of `size` units at `pos` in `color`.
    engine::SpriteRenderer& square(const std::string& name, engine::Vec3 pos, float size,
                                   engine::Color color, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = scene().createObject(name, parent);
        o.setLocalPosition(pos);
        auto& sr = o.addComponent<engine::SpriteRenderer>();
        sr.sprite = engine::Sprite::of(gfx.whiteTexture(), 1.0f / size);
        sr.color = color;
        return sr;
    }

    // A 16 x 16 texture, one half `first` and the other `second`: left | right, or
    // top / bottom when `rows`.
    engine::Texture& halves(const std::string& name, uint32_t first, uint32_t second,
                            bool rows = false) {
        std::vector<uint32_t> px(256);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                px[static_cast<size_t>(y * 16 + x)] = ((rows ? y : x) < 8) ? first : second;
        }
        return gfx.createTexture(name, 16, 16, px.data());
    }

    // Runs one frame and reads the screen back.
    void drawFrame(float dt = 1.0f / 60.0f) {
        rt.frame(dt);
        ASSERT_TRUE(engine::captureScreen(gfx, image));
    }

    // The pixel at a world point (x, y) under the 10-unit camera centred at the origin.
    engine::Color at(float x, float y) const {
        const int px = static_cast<int>(std::floor(360.0f + x * kPixelsPerUnit));
        const int py = static_cast<int>(std::floor(640.0f - y * kPixelsPerUnit));
        return image.pixel(px, py);
    }
};

}  // namespace drawtest
