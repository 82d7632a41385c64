#pragma once
// The home screen's "2 PLAYERS" button: opens the two-player duel (the "Versus" scene).

namespace engine {
class GameObject;
}

namespace content {

// Adds the button to the home screen `home` (the play scene's taptoplay panel).
void addVersusButton(engine::GameObject& home);

}  // namespace content
