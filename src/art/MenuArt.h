#pragma once
// The pictures of the menus, dialogs and reward screens, drawn by code: menu icons, the
// day cards' coin piles and the lucky wheel's disc and pointer. Each is painted once per
// Graphics system and kept there under a "ui/menu/..." name.

#include <cstdint>

namespace engine {
class Graphics;
class Texture;
}  // namespace engine

namespace content {

enum class MenuIcon : uint8_t {
    Shop,       // a shopping bag
    Upgrade,    // an arrow up over a bar
    Gift,       // a wrapped present
    Wheel,      // a small wheel of fortune
    FreeSpin,   // a stopwatch (a spin that comes round on the clock)
    MoreGames,  // four tiles
    Gear,       // settings
    Music,      // a note
    Sound,      // a speaker with waves
    Pause,
    Play,   // resume
    Tick,   // a claimed gift
    Close,  // a cross
    Video,  // a film screen with a play sign
    Star,   // rate
    Exit,   // a door with an arrow out
};

const engine::Texture* menuIcon(engine::Graphics& graphics, MenuIcon icon);

// A pile of `coins` coins (1..7), bigger piles for later days of the gift week.
const engine::Texture* coinPile(engine::Graphics& graphics, int coins);

// The lucky wheel's disc: eight coloured slots, slot boundaries at 22.5 + 45 k degrees
// (so slots centre on the multiples of 45 degrees), a rim with pegs and a hub.
const engine::Texture* wheelDisc(engine::Graphics& graphics);
// The pointer at the top of the wheel, tip down; the picture's top centre is its pivot.
const engine::Texture* wheelPointer(engine::Graphics& graphics);

}  // namespace content
