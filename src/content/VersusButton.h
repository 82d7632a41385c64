#pragma once
// The home screen's "2 PLAYERS" button: opens the two-player duel (the "Versus" scene).

#include "content/Menus.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace content {

// Where the button sits on the home screen and its size, in canvas units from the centre:
// the room the home layout keeps for one more wide button (kHomeSpareSlot, bottom centre).
inline constexpr engine::Vec2 kVersusButtonAt = kHomeSpareSlot.centre();
inline constexpr engine::Vec2 kVersusButtonSize = kHomeSpareSlot.max - kHomeSpareSlot.min;

// Adds the button to the home screen `home` (the play scene's taptoplay panel).
void addVersusButton(engine::GameObject& home);

}  // namespace content
