#pragma once
// The play scene's UI canvas: the home screen and the play HUD, with the touch pad, laid
// out on 720 x 1280 canvas units. CanvasScript on the root holds the references.

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

class CanvasScript;

namespace content {

// Builds the canvas as a root of `scene`; `worldCamera` is the camera the fit zooms, `a1`
// and `a2` the ends of the world span it fits to the screen width.
CanvasScript& buildPlayUi(engine::Scene& scene, engine::Camera& worldCamera, engine::GameObject& a1,
                          engine::GameObject& a2);

}  // namespace content
