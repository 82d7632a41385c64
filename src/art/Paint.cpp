// Painting runs per pixel over every picture at start-up; keep it quick in debug builds too.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif

#include "art/Paint.h"

#include <cstring>
#include <memory>

#include "engine/Graphics.h"

namespace content::paint {

namespace {

// Shapes are decided a tile at a time where they can be.
constexpr int kTile = 8;
// Half a tile's diagonal, in pixels.
constexpr float kTileReach = kTile * 0.7072f;

}  // namespace

// A 128 x 64 picture gets 32 pixels per unit and its top-left corner at (-2, 1). The floors of one
// keep the scale above zero for empty sizes.
Frame Frame::centred(int width, int height) {
    const float ppu = static_cast<float>(std::max(1, std::min(width, height))) * 0.5f;
    return {{-static_cast<float>(std::max(width, 1)) * 0.5f / ppu,
             static_cast<float>(std::max(height, 1)) * 0.5f / ppu},
            ppu};
}

// The floor of one covers zero and negative spans too.
int Frame::pixelsAcross(float units, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::ceil(units * pixelsPerUnit)));
}

// The top comes from the rounded height, so `lo` stays exactly at the bottom-left corner and the
// extra part of a pixel falls at the top and right.
Frame Frame::box(Vec2 lo, Vec2 hi, float pixelsPerUnit) {
    const int h = pixelsAcross(hi.y - lo.y, pixelsPerUnit);
    return {{lo.x, lo.y + static_cast<float>(h) / pixelsPerUnit}, pixelsPerUnit};
}

// Sizes below one become one, so there is at least one pixel. `px_` is sized from `w_` and `h_`,
// which must stay declared before it.
Canvas::Canvas(int width, int height, Frame frame, Color clear)
    : w_(std::max(width, 1)),
      h_(std::max(height, 1)),
      frame_(frame),
      px_(static_cast<size_t>(w_) * static_cast<size_t>(h_), clear) {}

// The half moves from the pixel's corner to its centre; y is subtracted because rows count
// downwards.
Vec2 Canvas::point(int x, int y) const {
    return {frame_.topLeft.x + (static_cast<float>(x) + 0.5f) / frame_.pixelsPerUnit,
            frame_.topLeft.y - (static_cast<float>(y) + 0.5f) / frame_.pixelsPerUnit};
}

void Canvas::fill(const Shape& shape, Color c) {
    fill(shape, [c](Vec2) { return c; });
}

void Canvas::fill(const Shape& shape, const Paint& paint) {
    const float ppu = frame_.pixelsPerUnit;
    // Half a tile's diagonal, doubled for shapes whose values change up to twice as fast as true
    // distance, plus a pixel for the soft edge: about 12.3 pixels. A smaller margin could leave
    // square bites in edges.
    const float margin = (2 * kTileReach + 1) / ppu;
    for (int ty = 0; ty < h_; ty += kTile) {
        for (int tx = 0; tx < w_; tx += kTile) {
            // Tiles at the right and bottom may be cut short; `mid` is the centre of the part that
            // remains.
            const int x1 = std::min(tx + kTile, w_);
            const int y1 = std::min(ty + kTile, h_);
            const Vec2 mid{frame_.topLeft.x + static_cast<float>(tx + x1) * 0.5f / ppu,
                           frame_.topLeft.y - static_cast<float>(ty + y1) * 0.5f / ppu};
            const float dm = shape(mid);
            if (dm > margin) continue;  // wholly outside
            const bool within = dm < -margin;
            for (int y = ty; y < y1; ++y) {
                for (int x = tx; x < x1; ++x) {
                    const Vec2 p = point(x, y);
                    const float cover =
                        within ? 1.0f : std::clamp(0.5f - shape(p) * ppu, 0.0f, 1.0f);
                    if (cover <= 0) continue;
                    blend(x, y, paint(p), cover);
                }
            }
        }
    }
}

void Canvas::outline(const Shape& shape, float width, Color c) {
    // Capturing the shape by reference works because `fill` is done with it before returning.
    fill([&shape, width](Vec2 p) { return shape(p) - width; }, c);
}

Shape Canvas::bake(const Shape& shape) const {
    const float ppu = frame_.pixelsPerUnit;
    // About 31.7 pixels. For a true distance, a pixel's value differs from its tile centre's by
    // less than 6, so the stored value still leaves some 25 pixels for outlines grown from the
    // baked shape.
    const float far = (kTileReach + 1.0f) / ppu + 25.0f / ppu;
    auto field = std::make_shared<std::vector<float>>(px_.size());
    for (int ty = 0; ty < h_; ty += kTile) {
        for (int tx = 0; tx < w_; tx += kTile) {
            // From the first pixel's centre, 3.5 pixels right and down is the middle of a full
            // tile, even where the tile is cut short.
            const float dc =
                shape(point(tx, ty) + Vec2{kTile * 0.5f - 0.5f, -(kTile * 0.5f - 0.5f)} / ppu);
            for (int y = ty; y < std::min(ty + kTile, h_); ++y) {
                for (int x = tx; x < std::min(tx + kTile, w_); ++x) {
                    (*field)[index(x, y)] = dc > far ? dc : shape(point(x, y));
                }
            }
        }
    }
    const Vec2 tl = frame_.topLeft;
    const int w = w_;
    const int h = h_;
    // The lookup shares ownership of the field, so it may outlive this canvas and copies of it
    // stay cheap. Points off the picture take the value of the nearest border pixel.
    return [field, tl, ppu, w, h](Vec2 p) {
        const int x = std::clamp(static_cast<int>((p.x - tl.x) * ppu), 0, w - 1);
        const int y = std::clamp(static_cast<int>((tl.y - p.y) * ppu), 0, h - 1);
        return (*field)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
}

void Canvas::stroke(float x0, float y0, float x1, float y1, float r0, float r1, Color c) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    // Discs sit about half the smaller radius apart, but no closer than about half a pixel. A
    // length of 20 with radii 4 and 2 gives 20 steps, so 21 discs. They overlap, so a translucent
    // colour builds up along the line. The minimum of two steps keeps t defined for a zero length.
    const int steps = std::max(2, static_cast<int>(len / std::max(0.5f, std::min(r0, r1) * 0.5f)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        disc(engine::lerp(x0, x1, t), engine::lerp(y0, y1, t), engine::lerp(r0, r1, t), c);
    }
}

std::vector<uint32_t> Canvas::pixels() const {
    std::vector<uint32_t> out(px_.size());
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Color& c = px_[i];
        const uint8_t bytes[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        // Copying bytes puts red first in memory whatever the machine's byte order.
        std::memcpy(&out[i], bytes, 4);
    }
    return out;
}

// Creates the texture without looking the name up; callers that may come twice check first, as
// `centredOnce` does.
engine::Texture& Canvas::upload(engine::Graphics& g, const std::string& name) const {
    const std::vector<uint32_t> rgba = pixels();
    return g.createTexture(name, w_, h_, rgba.data());
}

engine::Texture& Canvas::uploadLater(engine::Graphics& g, const std::string& name, int width,
                                     int height, Frame frame, Color clear,
                                     std::function<void(Canvas&)> paintOn) {
    // The same floor as the constructor's, so the declared size matches the pixels delivered
    // later.
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    // The closure runs after this call has returned, so it holds copies of everything and takes
    // over `paintOn`.
    return g.createPaintedTexture(name, w, h, [w, h, frame, clear, paint = std::move(paintOn)]() {
        Canvas c(w, h, frame, clear);
        paint(c);
        return c.pixels();
    });
}

engine::Texture& Canvas::centredOnce(engine::Graphics& g, const std::string& name, int width,
                                     int height, std::function<void(Canvas&)> paintOn) {
    // An existing texture is returned as it is; size and `paintOn` are then ignored.
    if (engine::Texture* t = g.texture(name)) return *t;
    return uploadLater(g, name, width, height, Frame::centred(width, height), Color::clear(),
                       std::move(paintOn));
}

}  // namespace content::paint
