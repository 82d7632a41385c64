#pragma once
// A small painting kit for the world's procedural pictures: a float RGBA canvas with
// "over" blending, anti-aliased discs and ellipses, and smooth value noise. Pictures are
// painted once at start-up and turned into textures.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Graphics.h"
#include "engine/Math.h"

namespace content::paint {

using engine::Color;

inline float smoothstep(float e0, float e1, float x) {
    const float t = engine::clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A hash of two integers and a seed to [0, 1).
inline float hash(int x, int y, uint32_t seed = 0) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// Smooth value noise in [0, 1).
inline float noise(float x, float y, uint32_t seed = 0) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
    const float c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
    return engine::lerp(engine::lerp(a, b, sx), engine::lerp(c, d, sx), sy);
}

// Four octaves of noise, in [0, 1).
inline float fbm(float x, float y, uint32_t seed = 0) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; ++o) {
        sum += amp * noise(x, y, seed + static_cast<uint32_t>(o) * 17u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

inline Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Color mixed(Color a, Color b, float t) {
    return engine::lerp(a, b, engine::clamp01(t));
}

class Canvas {
  public:
    Canvas(int width, int height)
        : w_(width), h_(height), px_(static_cast<size_t>(width * height), Color::clear()) {}

    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }
    [[nodiscard]] bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Color& at(int x, int y) { return px_[static_cast<size_t>(y * w_ + x)]; }
    [[nodiscard]] const Color& at(int x, int y) const {
        return px_[static_cast<size_t>(y * w_ + x)];
    }

    // Paints `c` over the pixel with coverage `cover` (times c's own alpha).
    void blend(int x, int y, Color c, float cover = 1) {
        if (!inside(x, y)) return;
        const float a = engine::clamp01(c.a * cover);
        if (a <= 0) return;
        Color& d = at(x, y);
        const float outA = a + d.a * (1 - a);
        if (outA <= 1e-6f) return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }

    // An anti-aliased ellipse centred (cx, cy) in pixels, radii rx, ry; `shade(u, v)` gets
    // the point's place in the unit disc (u right, v down) and returns its colour.
    template <class Shade>
    void ellipse(float cx, float cy, float rx, float ry, Shade shade) {
        const int x0 = static_cast<int>(std::floor(cx - rx - 1)),
                  x1 = static_cast<int>(std::ceil(cx + rx + 1));
        const int y0 = static_cast<int>(std::floor(cy - ry - 1)),
                  y1 = static_cast<int>(std::ceil(cy + ry + 1));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float u = (static_cast<float>(x) + 0.5f - cx) / rx;
                const float v = (static_cast<float>(y) + 0.5f - cy) / ry;
                const float r = std::sqrt(u * u + v * v);
                // Distance to the rim in pixels, roughly.
                const float edge = (1 - r) * std::min(rx, ry);
                const float cover = engine::clamp01(edge + 0.5f);
                if (cover > 0) blend(x, y, shade(u, v), cover);
            }
        }
    }
    void disc(float cx, float cy, float r, Color c) {
        ellipse(cx, cy, r, r, [c](float, float) { return c; });
    }

    // A thick line drawn as a row of discs from (x0, y0) to (x1, y1), the radius tapering
    // from r0 to r1.
    void stroke(float x0, float y0, float x1, float y1, float r0, float r1, Color c) {
        const float len = std::hypot(x1 - x0, y1 - y0);
        const int steps =
            std::max(2, static_cast<int>(len / std::max(0.5f, std::min(r0, r1) * 0.5f)));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            disc(engine::lerp(x0, x1, t), engine::lerp(y0, y1, t), engine::lerp(r0, r1, t), c);
        }
    }

    engine::Texture& upload(engine::Graphics& g, const std::string& name) const {
        return g.createTexture(name, w_, h_, [this](int x, int y) { return at(x, y); });
    }

  private:
    int w_, h_;
    std::vector<Color> px_;
};

}  // namespace content::paint
