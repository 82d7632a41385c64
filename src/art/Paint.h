#pragma once
// The one painting kit for the pictures the game draws in code (archers, bows, icons,
// backdrops, ramps, effects): colour helpers, smooth noise, and a float RGBA canvas with
// "over" blending that fills shapes given by signed distances (art/Sdf.h) with smooth
// edges, and paints anti-aliased discs, ellipses and strokes in pixels. Pictures are
// painted once and turned into textures, most of them only when something draws them.
//
//     paint::Canvas cv(64, 64, paint::Frame::centred(64, 64));   // -1..1 across, +y up
//     cv.fill([](Vec2 p) { return sdf::circle(p, {0, 0}, 0.8f); }, Color::hex(0xffcc33));
//     cv.upload(graphics, "my/picture");

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"

namespace engine {
class Graphics;
class Texture;
}  // namespace engine

namespace content::paint {

using engine::Color;
using engine::Vec2;

// ---- colour helpers ----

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

// The colour times k (alpha kept); `shade` keeps the channels within 0..1.
inline Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Color shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
            std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}
// From a (t = 0) to b (t = 1), t kept within 0..1.
inline Color mixed(Color a, Color b, float t) {
    return engine::lerp(a, b, engine::clamp01(t));
}
// A vertical gradient: `bottom` at y0 up to `top` at y1.
inline Color vertical(Vec2 p, Color top, Color bottom, float y0 = -1, float y1 = 1) {
    return engine::lerp(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f));
}

// ---- shapes ----

// A signed distance in the picture's space: negative inside the shape.
using Shape = std::function<float(Vec2)>;
// The colour at a point of the picture's space.
using Paint = std::function<Color(Vec2)>;

// Where a canvas's pixels lie in the space its shapes are given in: the top-left corner
// of the picture and how many pixels make one unit; +y up.
struct Frame {
    Vec2 topLeft{0, 0};
    float pixelsPerUnit = 1;

    // -1..1 across the shorter side, the centre in the middle.
    static Frame centred(int width, int height);
    // The box from `lo` to `hi` (its size rounded up to whole pixels, see pixelsAcross).
    static Frame box(Vec2 lo, Vec2 hi, float pixelsPerUnit);
    // Whole pixels across `units` (at least one).
    static int pixelsAcross(float units, float pixelsPerUnit);
};

class Canvas {
  public:
    // A transparent picture; pixels never painted keep `clear` (its colour shows through
    // where the texture is filtered at the edges).
    Canvas(int width, int height, Frame frame = {}, Color clear = Color::clear());

    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }
    [[nodiscard]] const Frame& frame() const { return frame_; }
    // Units of the shapes' space per pixel.
    [[nodiscard]] float pixel() const { return 1 / frame_.pixelsPerUnit; }
    [[nodiscard]] bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Color& at(int x, int y) { return px_[index(x, y)]; }
    [[nodiscard]] const Color& at(int x, int y) const { return px_[index(x, y)]; }
    // The centre of pixel (x, y) in the shapes' space.
    [[nodiscard]] Vec2 point(int x, int y) const;

    // Paints `c` over the pixel with coverage `cover` (times c's own alpha).
    void blend(int x, int y, Color c, float cover = 1) {
        if (!inside(x, y)) return;
        const float a = engine::clamp01(c.a * cover);
        if (a <= 0) return;
        Color& d = at(x, y);
        const float outA = a + d.a * (1 - a);
        if (outA <= 1e-6f) return;  // too faint to keep (the pixel stays as it was)
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }

    // Paints what `shape` covers, in `paint`'s colour at each point, with a smooth edge a
    // pixel wide. Tiles far from the edge are decided by one distance (wholly out, or
    // wholly in), which holds for distances that run up to twice as fast as true ones.
    void fill(const Shape& shape, const Paint& paint);
    void fill(const Shape& shape, Color c);
    // The shape grown by `width` in `c` (an outline, when the shape is filled on top).
    void outline(const Shape& shape, float width, Color c);

    // A costly shape evaluated once per pixel, then looked up at the nearest pixel. Far
    // from the shape a tile keeps the distance of its centre: nothing is drawn there, and
    // the value stays far enough to keep it so.
    [[nodiscard]] Shape bake(const Shape& shape) const;

    // An anti-aliased ellipse centred (cx, cy) in pixels, radii rx, ry; `shade(u, v)` gets
    // the point's place in the unit disc (u right, v down) and returns its colour.
    template <class Shade>
    void ellipse(float cx, float cy, float rx, float ry, Shade shadeAt) {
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
                if (cover > 0) blend(x, y, shadeAt(u, v), cover);
            }
        }
    }
    void disc(float cx, float cy, float r, Color c) {
        ellipse(cx, cy, r, r, [c](float, float) { return c; });
    }
    // A thick line drawn as a row of discs from (x0, y0) to (x1, y1), the radius tapering
    // from r0 to r1, in pixels.
    void stroke(float x0, float y0, float x1, float y1, float r0, float r1, Color c);

    // RGBA8 pixels, row 0 at the top, straight alpha.
    [[nodiscard]] std::vector<uint32_t> pixels() const;
    engine::Texture& upload(engine::Graphics& g, const std::string& name) const;

    // The texture `name` of a canvas made as Canvas(width, height, frame, clear) and painted
    // by `paintOn`, made now and painted only when its pixels are first needed (see
    // Graphics::createPaintedTexture): a run that never draws never paints it. What
    // `paintOn` uses must be its own (captured by value) and must not change.
    static engine::Texture& uploadLater(engine::Graphics& g, const std::string& name, int width,
                                        int height, Frame frame, Color clear,
                                        std::function<void(Canvas&)> paintOn);
    // The texture `name` if `g` already has it, else uploadLater of a clear canvas of
    // width x height centred on the origin (-1..1 across the shorter side).
    static engine::Texture& centredOnce(engine::Graphics& g, const std::string& name, int width,
                                        int height, std::function<void(Canvas&)> paintOn);

  private:
    [[nodiscard]] size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
    }

    int w_;
    int h_;
    Frame frame_;
    std::vector<Color> px_;
};

}  // namespace content::paint
