#pragma once
// The flashes the booster buttons show at the player's archer: a lightning strike when a
// triple arrow is nocked (lightEffect) and rising green crosses when health is filled
// (fullHPEffect). Each plays when shown and hides itself a moment later.

namespace engine {
class Scene;
}

class CanvasScript;

namespace content {

// Adds both effects to `scene`, hidden, and gives them to `cs`.
void buildBoosterEffects(engine::Scene& scene, CanvasScript& cs);

// Seconds each effect stays shown.
inline constexpr float kBoosterEffectSeconds = 1.2f;

}  // namespace content
