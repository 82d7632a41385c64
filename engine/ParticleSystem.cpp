/*
 * Runs a particle effect on the CPU: each step ages and moves the live particles, then emits new
 * ones, and drawing turns every live particle into a quad. Continuous emission, bursts and direct
 * emit calls all end in emitOne, which enforces maxParticles and draws a particle's random values.
 * Two flags steer it: emitting_ says new particles are due over time, while playing_ can outlast
 * it until the last particle dies. Positions and velocities are stored in the simulation space, so
 * changing that space while particles live reinterprets them.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

// Keys must be in ascending time. Outside their range the nearest end colour holds. Two keys at
// the same time make a hard step: at that time the first one's colour is returned, just after it
// the blend starts from the second.
Color Gradient::evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            return lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

Gradient Gradient::fade(Color from, Color to) {
    return Gradient{{{0, from}, {1, to}}};
}

void ParticleSystem::onCreate() {
    // With randomSeed 0 this takes one draw from the runtime's source, so the order in which such
    // systems are created decides their seeds.
    random_.setSeed(randomSeed ? randomSeed : runtime().random().nextU64());
}

void ParticleSystem::reseed() {
    stop(true);
    random_.setSeed(randomSeed ? randomSeed : runtime().random().nextU64());
}

void ParticleSystem::onEnable() {
    Renderer::onEnable();
    // Only a reservation, bounded so that an extreme maxParticles does not claim a huge block up
    // front; emitOne applies the real limit.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, 100000)));
    if (playOnAwake) play();
}

void ParticleSystem::resetBursts() {
    burstFired_.assign(bursts.size(), 0);
}

void ParticleSystem::play() {
    // Calling play on a system that is already emitting changes nothing, so the cycle is not
    // restarted. One that has stopped emitting but still has live particles starts a new cycle and
    // keeps them.
    if (!playing_ || !emitting_) {
        time_ = 0;
        emitDebt_ = 0;
        resetBursts();
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    emitting_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) emitOne();
}

Vec2 ParticleSystem::particlePosition(int index) const {
    if (index < 0 || index >= particleCount()) return {};
    const Vec2 p = particles_[static_cast<size_t>(index)].position;
    return simulationSpace == SimulationSpace::Local ? gameObject().localToWorld().transformPoint(p)
                                                     : p;
}

void ParticleSystem::emitOne() {
    // At the limit the new particle is dropped before any random draw, so the sequence does not
    // advance for it.
    if (particleCount() >= std::max(maxParticles, 0)) return;
    Random& r = random_;
    Vec2 pos;
    Vec2 dir;
    const float spread = std::clamp(shapeAngle, 0.0f, 180.0f);
    const Vec2 up{0, 1};
    switch (shape) {
        // The order and number of draws in each case are part of what a seed reproduces; adding or
        // moving one changes every later particle.
        case ParticleShape::Point:
            dir = rotate(up, r.range(-spread, spread));
            break;
        case ParticleShape::Circle: {
            const float a = r.range(0.0f, 360.0f);
            dir = rotate({1, 0}, a);
            // sqrt keeps the disc evenly filled.
            const float dist = emitFromEdge ? shapeRadius : shapeRadius * std::sqrt(r.value());
            pos = dir * dist;
            break;
        }
        case ParticleShape::Box:
            pos = {r.range(-0.5f, 0.5f) * boxSize.x, r.range(-0.5f, 0.5f) * boxSize.y};
            dir = rotate(up, r.range(-spread, spread));
            break;
        case ParticleShape::Cone: {
            // The same s sets the place and the lean. With a spread of 25, s = 1 gives angles from
            // -25 to 0 degrees, s = 0 gives -12.5 to 12.5.
            const float s = r.range(-1.0f, 1.0f);
            pos = {s * shapeRadius, 0};
            // Particles from the sides lean outwards, like a real cone.
            dir = rotate(up, -s * spread * 0.5f + r.range(-spread, spread) * 0.5f);
            break;
        }
    }
    Particle p{};
    // The floor keeps lifetime above zero, as render divides the age by it.
    p.lifetime = std::max(startLifetime.pick(r), 1e-3f);
    const float speed = startSpeed.pick(r);
    p.size = startSize.pick(r);
    p.rotation = startRotation.pick(r);
    p.angularVelocity = angularVelocity.pick(r);
    p.color = lerp(startColor.a, startColor.b, r.value());
    p.swayPhase = r.range(0.0f, 2 * kPi);
    p.age = 0;
    if (simulationSpace == SimulationSpace::World) {
        const Affine2& m = gameObject().localToWorld();
        p.position = m.transformPoint(pos);
        // Normalised after the transform, so the object's scale moves the starting point but does
        // not change the speed.
        p.velocity = m.transformVector(dir).normalized() * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // Gravity is a world acceleration; local particles get it in the object's space.
    Vec2 g = gravity;
    if (simulationSpace == SimulationSpace::Local && (g.x != 0 || g.y != 0)) {
        g = gameObject().worldToLocal().transformVector(g);
    }
    // Clamped at zero because a long step would otherwise reverse the velocity: drag 2 with dt 0.1
    // keeps 0.8, with dt 0.6 it would keep -0.2.
    const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    // Survivors are packed towards the front in their old order; out never passes i, so nothing
    // unread is overwritten.
    size_t out = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        if (swayAmplitude != 0) {
            p.position.x +=
                swayAmplitude * std::sin(p.swayPhase + 2 * kPi * swayFrequency * p.age) * dt;
        }
        p.rotation += p.angularVelocity * dt;
        particles_[out++] = p;
    }
    particles_.resize(out);

    // Particles were moved first, so those emitted below start at age 0 and make their first move
    // in the next step.
    if (!emitting_) {
        if (playing_ && particles_.empty() && !looping) playing_ = false;
        return;
    }
    const float before = time_;
    time_ += dt;
    // Bursts whose moment has come in this cycle.
    if (burstFired_.size() != bursts.size()) resetBursts();
    for (size_t b = 0; b < bursts.size(); ++b) {
        const ParticleBurst& burst = bursts[b];
        // A loop rather than a test, so a long step catches up. With time 1, interval 0.5 and 3
        // cycles the burst is due at 1, 1.5 and 2 seconds; a step from 0.9 to 1.6 fires it twice.
        while (burstFired_[b] < std::max(burst.cycles, 1) &&
               burst.time + static_cast<float>(burstFired_[b]) * burst.interval <= time_) {
            ++burstFired_[b];
            emit(burst.count);
        }
    }
    // Fractions of a particle carry over between steps: a rate of 10 at 60 steps a second adds
    // about 0.17 each time, so one appears roughly every sixth step. Time past the end of the
    // cycle adds nothing.
    emitDebt_ += rateOverTime * (std::min(time_, std::max(duration, 1e-3f)) - before);
    while (emitDebt_ >= 1) {
        emitDebt_ -= 1;
        emitOne();
    }
    if (time_ >= duration) {
        if (looping && duration > 0) {
            // Keeps the overshoot: with a duration of 5, a time of 5.1 becomes 0.1. Bursts are
            // re-armed, and one set at time 0 fires in the next step.
            time_ = std::fmod(time_, duration);
            resetBursts();
        } else {
            emitting_ = false;
            if (particles_.empty()) playing_ = false;
        }
    }
}

void ParticleSystem::lateUpdate(float dt) {
    simulate(dt);
}

void ParticleSystem::render(RenderContext& ctx) {
    if (particles_.empty()) return;
    const bool local = simulationSpace == SimulationSpace::Local;
    const Affine2& m = gameObject().localToWorld();
    // World particles already hold world positions, so they get the identity transform.
    const Affine2 toWorld = local ? m : Affine2{};
    vertices_.resize(particles_.size() * 4);
    indices_.resize(particles_.size() * 6);
    const bool fades = !colorOverLifetime.keys.empty();
    const Color tint = material.color;
    size_t v = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        const float t = p.age / p.lifetime;
        Color c = p.color * tint;
        if (fades) c = c * colorOverLifetime.evaluate(t);
        const float half = 0.5f * p.size * lerp(sizeAtStart, sizeAtEnd, t);
        Vec2 ax, ay;
        if (renderMode == ParticleRenderMode::Stretched) {
            const float speed = p.velocity.length();
            const Vec2 along = speed > 1e-5f ? p.velocity / speed : Vec2{0, 1};
            // Half the length. Size 0.2 and speed 10 with the default scales give 0.1 + 0.25 =
            // 0.35, so the quad is 0.7 long.
            const float len = half * lengthScale + 0.5f * speed * velocityScale;
            ay = along * len;
            ax = Vec2{along.y, -along.x} * half;
        } else {
            ax = rotate({half, 0}, p.rotation);
            ay = rotate({0, half}, p.rotation);
        }
        // Counter-clockwise from the lower left in the quad's own axes; kUV follows the same
        // order, with v growing downwards.
        const Vec2 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                 p.position - ax + ay};
        static constexpr Vec2 kUV[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            vertices_[v + static_cast<size_t>(k)] = {toWorld.transformPoint(corners[k]), c, kUV[k]};
        }
        const int base = static_cast<int>(v);
        const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(i * 6));
        v += 4;
    }
    ctx.blendMode = material.blend;
    ctx.drawTriangles(material.mainTexture, vertices_, indices_);
}

void ParticleSystem::dump(nlohmann::json& out) const {
    Renderer::dump(out);
    out["particles"] = particleCount();
    out["playing"] = playing_;
}

}  // namespace engine
