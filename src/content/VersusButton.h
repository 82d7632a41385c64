#pragma once
// The home screen's "2 PLAYERS" button: opens the two-player duel (the "Versus" scene).

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace content {

// Where the button sits on the home screen (canvas units from the centre: low on the left,
// clear of the archer and the "tap to play" hand) and its size.
inline constexpr engine::Vec2 kVersusButtonAt{-196, -560};
inline constexpr engine::Vec2 kVersusButtonSize{284, 96};

// Adds the button to the home screen `home` (the play scene's taptoplay panel).
void addVersusButton(engine::GameObject& home);

}  // namespace content
