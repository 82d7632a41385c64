#pragma once
// The particle burst every short effect is made of: one burst of particles in world space
// that plays each time its object is shown.

#include <cstdint>

namespace engine {
class GameObject;
class ParticleSystem;
class Texture;
}  // namespace engine

namespace content {

// Adds to `o` a burst of `count` particles of `tex` over `duration` seconds, drawn at
// `sortingOrder`. A `seed` of its own keeps building the effect from taking anything from
// the game's random source; 0 draws the seed from it.
engine::ParticleSystem& oneShotEffect(engine::GameObject& o, const engine::Texture& tex, int count,
                                      float duration, int sortingOrder, uint64_t seed = 0);

}  // namespace content
