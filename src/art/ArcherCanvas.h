#pragma once
// The canvas every archer picture is painted on (body parts, heads, bows, arrows, the
// paddle and the shield), and what they share: world units around the picture's pivot at
// kPpu pixels a unit, the ink outline, shaded limbs, and the book of pictures once drawn.
// For the files of the archer art only; the game reads the pictures through ArcherArt.h.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "art/Paint.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {
class Graphics;
}

namespace content::archer {

using engine::Color;
using engine::Vec2;
using paint::Paint;
using paint::shade;
using paint::Shape;

// Texture pixels per world unit of every archer picture.
inline constexpr float kPpu = 100.0f;
// Outline width of the stick figures, world units.
inline constexpr float kLine = 0.028f;
inline constexpr Color kInk{0.11f, 0.09f, 0.12f, 1};

inline Vec2 rotated(Vec2 v, float deg) {
    return engine::rotate(v, deg);
}
inline Color mixc(Color a, Color b, float t) {
    return paint::mixed(a, b, t);
}

// A picture made, kept so that its pivot can be looked up and its texture made again
// (a Graphics that lost its textures).
struct DrawnPicture {
    int width = 0;
    int height = 0;
    Vec2 pivot;
    // Paints its RGBA8 pixels, row 0 at the top.
    std::function<std::vector<uint32_t>()> paint;
};
// Every archer picture drawn so far for the runtime of `g`, by name. The book belongs to
// that runtime: it lives as long as the runtime, across scene loads, and no picture of one
// runtime is seen by another.
std::unordered_map<std::string, DrawnPicture>& drawnPictures(engine::Graphics& g);

// A picture in world units around its pivot (the bone it hangs from). Pixels never
// painted keep the ink's colour, so that filtered edges darken toward the outline.
class ArcherCanvas : public paint::Canvas {
  public:
    ArcherCanvas(Vec2 lo, Vec2 hi);

    using paint::Canvas::fill;
    // The shape with an ink line around it.
    void inked(const Shape& shape, const Paint& paint, float line = kLine);
    void inked(const Shape& shape, Color color, float line = kLine);

    // Makes the texture `name` in `g` of a canvas over lo..hi that `paintOn` paints when
    // the texture is first drawn, and keeps the picture in the book. What `paintOn` uses
    // must be its own (captured by value).
    static void uploadLater(engine::Graphics& g, const std::string& name, Vec2 lo, Vec2 hi,
                            std::function<void(ArcherCanvas&)> paintOn);

  private:
    Vec2 lo_;
};

// Rounded shading across a limb from a to b of radius r: `lit` is the side the light comes
// from (+1 = +y).
Paint limbPaint(Color base, Vec2 a, Vec2 b, float r, float lit);
// An inked limb tapering from ra at a to rb at b.
void limb(ArcherCanvas& cv, Vec2 a, Vec2 b, float ra, float rb, Color base, float lit);

}  // namespace content::archer
