/*
 * Turns a painting callback into a named texture and records how to make it again. uploadLater
 * works out size and pivot, wraps the callback so that each run paints a fresh canvas, then gives
 * it to the graphics, the sprite catalogue and the runtime's picture book. The inking and limb
 * helpers are what such callbacks paint with.
 */
#include "art/ArcherCanvas.h"

#include <algorithm>
#include <utility>

#include "art/Sdf.h"
#include "engine/EngineSystem.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/SpriteCatalogue.h"

namespace content::archer {

namespace {

// The runtime's book of archer pictures.
struct PictureBook : engine::EngineSystem {
    using EngineSystem::EngineSystem;
    std::unordered_map<std::string, DrawnPicture> pictures;
};

}  // namespace

std::unordered_map<std::string, DrawnPicture>& drawnPictures(engine::Graphics& g) {
    return g.runtime().system<PictureBook>().pictures;
}

ArcherCanvas::ArcherCanvas(Vec2 lo, Vec2 hi)
    : paint::Canvas(paint::Frame::pixelsAcross(hi.x - lo.x, kPpu),
                    paint::Frame::pixelsAcross(hi.y - lo.y, kPpu), paint::Frame::box(lo, hi, kPpu),
                    kInk.withAlpha(0)),
      lo_(lo) {}

void ArcherCanvas::inked(const Shape& shape, const Paint& paint, float line) {
    // The fill comes second so that it lies over the line where the two overlap.
    outline(shape, line, kInk);
    fill(shape, paint);
}

void ArcherCanvas::inked(const Shape& shape, Color color, float line) {
    inked(
        shape, [color](Vec2) { return color; }, line);
}

void ArcherCanvas::uploadLater(engine::Graphics& g, const std::string& name, Vec2 lo, Vec2 hi,
                               std::function<void(ArcherCanvas&)> paintOn) {
    DrawnPicture d;
    // Must match the size the constructor computes, since the pixels come from that canvas.
    d.width = paint::Frame::pixelsAcross(hi.x - lo.x, kPpu);
    d.height = paint::Frame::pixelsAcross(hi.y - lo.y, kPpu);
    // The pivot as a fraction of the picture: with lo.x = -0.42 and 76 pixels across, 42 / 76 is
    // about 0.55.
    d.pivot = {-lo.x * kPpu / static_cast<float>(d.width),
               -lo.y * kPpu / static_cast<float>(d.height)};
    d.paint = [lo, hi, paint = std::move(paintOn)] {
        ArcherCanvas cv(lo, hi);
        paint(cv);
        return cv.pixels();
    };
    g.createPaintedTexture(name, d.width, d.height, d.paint);
    g.runtime().system<engine::SpriteCatalogue>().add(name, d.pivot, kPpu);
    // Moved from last, because the calls above still read d. A repeated name replaces its entry.
    drawnPictures(g)[name] = std::move(d);
}

Paint limbPaint(Color base, Vec2 a, Vec2 b, float r, float lit) {
    return [=](Vec2 p) {
        const Vec2 ab = b - a;
        const Vec2 n = Vec2{-ab.y, ab.x}.normalized();
        // Signed offset from the limb's axis, -1 to 1, flipped by a negative `lit`; the max guards
        // against a zero radius.
        const float v = std::clamp(engine::dot(p - a, n) / std::max(r, 1e-4f), -1.0f, 1.0f) * lit;
        float k = 0.84f + 0.24f * (v * 0.5f + 0.5f);
        if (v > 0.35f && v < 0.62f) k += 0.1f;  // the soft highlight along the limb
        return shade(base, k);
    };
}

void limb(ArcherCanvas& cv, Vec2 a, Vec2 b, float ra, float rb, Color base, float lit) {
    cv.inked([=](Vec2 p) { return sdf::taper(p, a, b, ra, rb); },
             limbPaint(base, a, b, std::max(ra, rb), lit));
}

}  // namespace content::archer
