#pragma once
// The two-player scene "Versus": the first duel's ramps, the player's rig at the lower left
// for player 1 and the enemy's rig at the upper right for player 2, each with its own touch
// pad over its half of the screen, and the match's canvas (HUD per player, round banner,
// winner screen, back dialog), VersusMatch on the canvas root.

namespace engine {
class Scene;
}

namespace content {

void buildVersusScene(engine::Scene& scene);

}  // namespace content
