#pragma once
// Particle effects: rain, falling leaves, smoke, blood, fire, sparks. A system emits
// particles over time and in bursts from a shape, moves them (speed, gravity, drag, sway),
// and draws each one as a textured quad whose colour and size follow its age. Every
// system has its own random source, seeded from the runtime's when it is created, so a
// run with the same seed makes the same particles.
//
// Simulation happens once per frame after animation and IK, with the frame's game step:
// a paused game freezes its particles. Local simulation keeps particles in the object's
// space (they move with it); world simulation lets them go once emitted.

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Random.h"
#include "engine/Renderer.h"

namespace engine {

// A value picked evenly from [min, max] for each new particle.
struct MinMax {
    float min = 0;
    float max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant is a natural range
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
    float pick(Random& random) const { return max > min ? random.range(min, max) : min; }
};

// A colour picked between two colours for each new particle.
struct ColorRange {
    Color a = Color::white();
    Color b = Color::white();
    constexpr ColorRange() = default;
    constexpr ColorRange(Color c) : a(c), b(c) {}  // NOLINT: one colour is a natural range
    constexpr ColorRange(Color lo, Color hi) : a(lo), b(hi) {}
};

// Colour keys over a particle's life (0 at birth, 1 at death), linear between keys.
struct Gradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys;
    // No keys: white.
    [[nodiscard]] Color evaluate(float t) const;
    // From `from` at birth to `to` at death.
    static Gradient fade(Color from, Color to);
};

enum class ParticleShape : uint8_t {
    Point,   // from the object's position
    Circle,  // from inside a circle of `radius` (or its edge), moving outwards
    Box,     // from inside a box of `boxSize` centred on the object
    Cone,    // from a line `radius` each side of the object, across +y
};

enum class SimulationSpace : uint8_t { Local, World };

enum class ParticleRenderMode : uint8_t {
    Billboard,  // square quads turned by the particle's rotation
    Stretched,  // quads stretched along the velocity (rain, sparks)
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of the system
    int count = 10;
    int cycles = 1;         // times it fires per cycle of the system
    float interval = 0.1f;  // seconds between those
};

class ParticleSystem : public Renderer {
  public:
    // ---- main ----
    float duration = 5;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;  // starts playing whenever it is shown
    MinMax startLifetime{5};
    MinMax startSpeed{5};       // units per second along the shape's direction
    MinMax startSize{0.2f};     // units
    MinMax startRotation{0};    // degrees
    MinMax angularVelocity{0};  // degrees per second
    ColorRange startColor;
    Vec2 gravity{0, 0};  // units per second squared, in world space
    float drag = 0;      // share of the velocity lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // 0: seeded from the runtime's random source at creation.
    uint64_t randomSeed = 0;

    // ---- emission ----
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // ---- shape (directions are in the object's space; +y is "up the cone") ----
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // degrees either side of +y (Point, Box, Cone); 180 = all round
    float shapeRadius = 1;  // Circle radius; half-width of a Cone's base
    Vec2 boxSize{1, 1};
    bool emitFromEdge = false;  // Circle: from the rim only

    // ---- over lifetime ----
    Gradient colorOverLifetime;  // multiplies the start colour; empty = no change
    float sizeAtStart = 1;       // size multiplier at birth...
    float sizeAtEnd = 1;         // ...and at death, linear between
    float swayAmplitude = 0;     // units per second of side-to-side drift (leaves, smoke)
    float swayFrequency = 1;     // swings per second

    // ---- drawing ----
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 1;  // Stretched: length = size * lengthScale + speed * velocityScale
    float velocityScale = 0.05f;

    // Starts (or restarts after a stop) from the beginning of a cycle.
    void play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void stop(bool clear = false);
    void clear();
    // Stops and clears the system and seeds its random source again as its creation did
    // (from `randomSeed`, or a draw from the runtime's): a pooled object in its next life
    // makes the particles a new one would.
    void reseed();
    // Emits `count` particles now, playing or not.
    void emit(int count);
    // Advances the system by `dt` seconds (the frame does this itself).
    void simulate(float dt);

    // From play() until stop(), or until a non-looping system has finished and its last
    // particle died.
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isEmitting() const { return emitting_; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
    // World position of particle `index` (for tests and effects that follow particles).
    [[nodiscard]] Vec2 particlePosition(int index) const;

    void onCreate() override;
    void onEnable() override;
    void lateUpdate(float dt) override;
    void render(RenderContext& ctx) override;
    void dump(nlohmann::json& out) const override;

  private:
    struct Particle {
        Vec2 position;  // in the simulation space
        Vec2 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
        float angularVelocity;
        Color color;
        float swayPhase;
    };
    void emitOne();
    void resetBursts();

    Random random_;
    std::vector<Particle> particles_;
    std::vector<int> burstFired_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    float time_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
