#pragma once
// The play scene "GamePlay": world camera, level driver, ramps, the player's archer, the
// sprite sets, effects and the UI canvas, wired together.

namespace engine {
class Scene;
}

namespace content {

void buildPlayScene(engine::Scene& scene);

}  // namespace content
