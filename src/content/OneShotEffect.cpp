/*
 * Sets up a particle system that fires a single burst without looping, and returns it so that the
 * caller can adjust it further.
 */
#include "content/OneShotEffect.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

namespace content {

engine::ParticleSystem& oneShotEffect(engine::GameObject& o, const engine::Texture& tex, int count,
                                      float duration, int sortingOrder, uint64_t seed) {
    auto& ps = o.addComponent<engine::ParticleSystem>();
    ps.randomSeed = seed;
    ps.material.mainTexture = &tex;
    ps.looping = false;
    ps.playOnAwake = true;
    ps.duration = duration;
    // With no steady rate, the burst is the one source of particles.
    ps.rateOverTime = 0;
    ps.bursts = {{0, count, 1, 0.1f}};
    ps.simulationSpace = engine::SimulationSpace::World;
    ps.setSortingOrder(sortingOrder);
    return ps;
}

}  // namespace content
