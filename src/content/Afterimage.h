#pragma once
// The player archer's afterimage trail: the EffectShaddow object with its snapshot camera
// (seeing only the player archer's layer, on a clear background), four quads drawn behind
// the archer and a ring of four render textures, and the switch that shows the trail
// while the archer hops or runs.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// Pixels across each snapshot, and the world units it covers.
inline constexpr int kAfterimagePixels = 96;
inline constexpr float kAfterimageSpan = 3.6f;

engine::GameObject& buildAfterimage(engine::Scene& scene);

}  // namespace content
