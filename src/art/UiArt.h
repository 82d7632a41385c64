#pragma once
// The UI's pictures, drawn by code: icons (coin, bow, boosters, hand, flag, stars), soft
// glows and the layers of the sky backdrop. Each is painted once per Graphics system and
// kept there under a "ui/art/..." name.

#include <cstdint>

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

}  // namespace content
