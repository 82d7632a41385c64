#pragma once
// The loading scene: the sky backdrop (BG), the title, and a progress track whose arrow
// slides from one end to the other over the percentage; PreLoading loads "GamePlay". The
// sound player is made here, so it lives from the first frame of the app.

namespace engine {
class Scene;
}

namespace content {

void buildLoadingScene(engine::Scene& scene);

}  // namespace content
