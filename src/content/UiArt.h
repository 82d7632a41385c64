#pragma once
// The UI's pictures, drawn by code: icons (coin, bow, boosters, hand, flag, stars), soft
// glows and the layers of the sky backdrop. Each is painted once per Graphics system and
// kept there under a "ui/art/..." name.

#include <cstdint>
#include <functional>
#include <vector>

#include "content/Sdf.h"
#include "engine/Color.h"
#include "engine/Math.h"

namespace engine {
class Graphics;
class Texture;
}  // namespace engine

namespace content {

enum class UiIcon : uint8_t {
    Coin,
    Bow,          // a drawn bow with its arrow, pointing right
    TripleArrow,  // three arrows fanned out
    Fire,
    Shield,
    Heart,  // a heart with a plus: full health
    Hand,   // a pointing hand with tap ripples
    Flag,   // the end of the level
    Star,
    Target,  // the score
    Arrow,   // a single arrow pointing right
    Skull,   // the boss
    Home,
    Next,  // a chevron pointing right
    Glow,  // a soft white disc fading out
    Cloud,
    Ring,  // the touch-origin marker
};

// The icon's texture (square), made on first use.
const engine::Texture* uiIcon(engine::Graphics& graphics, UiIcon icon);

// Backdrop layers for the loading screen's panorama. The mountains and the hills are wide
// strips that repeat seamlessly when set side by side.
const engine::Texture* skyGradient(engine::Graphics& graphics);
const engine::Texture* farMountains(engine::Graphics& graphics);
const engine::Texture* nearHills(engine::Graphics& graphics);

// A signed distance in the painter's space: negative inside the shape.
using Sdf = std::function<float(engine::Vec2)>;

// Paints shapes given by signed distances into an RGBA picture with smooth edges. The
// painting space runs from -1 to 1 across the shorter side, +y up, the centre in the
// middle.
class Painter {
  public:
    Painter(int width, int height);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Painter units per pixel.
    [[nodiscard]] float pixel() const { return px_; }

    // Paints `c` over what is there, where the shape covers.
    void fill(const Sdf& shape, engine::Color c);
    // The same with a colour that depends on the point (gradients).
    void fill(const Sdf& shape, const std::function<engine::Color(engine::Vec2)>& colorAt);
    // The shape grown by `width` in `c` (an outline, when the shape is filled on top).
    void outline(const Sdf& shape, float width, engine::Color c);

    // RGBA bytes in memory, row 0 at the top, straight alpha.
    [[nodiscard]] std::vector<uint32_t> pixels() const;
    [[nodiscard]] engine::Color at(int x, int y) const;

  private:
    void blend(int x, int y, engine::Color c, float cover);

    int width_;
    int height_;
    float px_;
    float halfW_;
    float halfH_;
    std::vector<float> rgba_;  // premultiplied
};


}  // namespace content
