#pragma once
// The play scene's sky: a gradient, the sun, drifting clouds and two rows of far hills,
// carried by the world camera so they stay behind the climb, scaled with its zoom.

namespace engine {
class Camera;
}

namespace content {

void buildBackdrop(engine::Camera& camera);

}  // namespace content
