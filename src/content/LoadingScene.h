#pragma once
// The loading scene: backdrop, percentage, sliding marker; PreLoading loads "GamePlay".

namespace engine {
class Scene;
}

namespace content {

void buildLoadingScene(engine::Scene& scene);

}  // namespace content
