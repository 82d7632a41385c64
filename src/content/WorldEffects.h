#pragma once
// The world's shared effect objects: the smoke where the next enemy appears, the skull
// smoke of a dead enemy, the effect where an obstacle was removed, rain and falling leaves.

namespace engine {
class GameObject;
class ParticleSystem;
class Scene;
}  // namespace engine

namespace content {

struct WorldEffects {
    engine::GameObject* smokeNinja = nullptr;
    engine::GameObject* smokeSkullEnemyDie = nullptr;
    engine::GameObject* goEffectShowCNV = nullptr;
    engine::ParticleSystem* rain = nullptr;
    engine::ParticleSystem* leaves = nullptr;
};

// Builds them hidden (the particles stopped) as roots of `scene`; rain and leaves follow
// `camera` so they always fall across the screen.
WorldEffects buildWorldEffects(engine::Scene& scene, engine::GameObject& camera);

}  // namespace content
