/*
 * Runs particle systems through whole frames and checks how many particles live, where they are
 * and how they look. The fixture's make() builds a silent, non-looping system with one burst of
 * 12, and the tests change its settings before stepping it with frames(). Other tests build their
 * own runtimes, because particle randomness depends on the runtime's seed and on the order in
 * which systems are seeded.
 */
#include <nlohmann/json.hpp>

#include "DrawFixture.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneDump.h"

namespace {

using drawtest::near;
using engine::Color;
using engine::ParticleSystem;

struct ParticleSystemTest : drawtest::DrawFixture {
    engine::GameObject* holder = nullptr;
    ParticleSystem* ps = nullptr;
    // The component's own playOnAwake is turned off either way; the argument decides whether
    // make() calls play() once the settings are in place.
    ParticleSystem& make(bool playOnAwake = true) {
        holder = &scene().createObject("blood");
        auto& p = holder->addComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.rateOverTime = 0;
        p.startLifetime = 1;
        p.startSpeed = {1, 3};
        p.shape = engine::ParticleShape::Circle;
        p.shapeRadius = 0.2f;
        p.looping = false;
        p.duration = 0.5f;
        p.bursts = {{0, 12, 1, 0}};
        if (playOnAwake) p.play();
        ps = &p;
        return p;
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) drawFrame(dt);
    }
};

TEST_F(ParticleSystemTest, ABurstEmitsItsCountAndANonLoopingSystemStopsWhenItsParticlesDie) {
    make();
    EXPECT_TRUE(ps->isPlaying());
    frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    // 0.6 s in total: past the duration of 0.5 s but short of the 1 s lifetime.
    frames(5);  // past the 0.5 s duration: no more emission, nothing new
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
    // Now at 1.2 s, so the burst has outlived its 1 s and the system ends by itself.
    frames(6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndCanClear) {
    make();
    ps->looping = true;
    ps->rateOverTime = 20;
    frames(5);
    const int alive = ps->particleCount();
    EXPECT_GT(alive, 12);
    ps->stop();
    // An explicit stop reads as not playing at once, even with live particles, unlike a system
    // that merely ran out of duration.
    EXPECT_FALSE(ps->isPlaying());
    frames(1);
    EXPECT_LE(ps->particleCount(), alive);  // none added, some may die
    EXPECT_GT(ps->particleCount(), 0);
    // With true the particles go immediately, without waiting for a frame.
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    // Playing again starts a new cycle: the burst fires again.
    ps->play();
    frames(1);
    EXPECT_GE(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecondAndRespectsTheCap) {
    make();
    ps->bursts.clear();
    ps->looping = true;
    ps->duration = 10;
    ps->rateOverTime = 32;
    ps->startLifetime = 100;
    // 0.0625 is exact in binary, and 32 a second gives 2 per frame, so 16 frames make exactly 32.
    // The long lifetime keeps any from dying.
    frames(16, 0.0625f);  // one second
    EXPECT_EQ(ps->particleCount(), 32);
    ps->maxParticles = 40;
    // Another 32 would make 64; the cap stops it at 40.
    frames(16, 0.0625f);
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysEachTimeItIsShown) {
    engine::GameObject& o = scene().createObject("sparks");
    auto& p = o.addComponent<ParticleSystem>();
    // Playing straight after addComponent, before any frame has run.
    EXPECT_TRUE(p.isPlaying());
    p.stop();
    o.setActive(false);
    o.setActive(true);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(ParticleSystemTest, GravityPullsWorldParticlesDownAndLocalOnesMoveWithTheirObject) {
    make();
    ps->simulationSpace = engine::SimulationSpace::World;
    // No speed and no radius: every particle starts at rest at the emitter, so any movement comes
    // from gravity or the object.
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->gravity = {0, -10};
    frames(1);
    frames(5);  // 0.5 s of falling from rest
    // Free fall gives about 0.5 * 10 * 0.25 = 1.25 down; the loose bound leaves room for the way
    // steps are summed.
    EXPECT_LT(ps->particlePosition(0).y, -0.5f);

    // World: moving the emitter leaves emitted particles behind. Local: they come along.
    for (auto space : {engine::SimulationSpace::World, engine::SimulationSpace::Local}) {
        holder->setLocalPosition({0, 0, 0});
        // Clears the previous round's particles, so index 0 is one emitted in this space.
        ps->stop(true);
        ps->gravity = {0, 0};
        ps->simulationSpace = space;
        ps->play();
        frames(1);
        holder->setLocalPosition({3, 0, 0});
        frames(1);
        // Positions are read in world coordinates in both modes: a local particle at 0 under an
        // object at x 3 reads as 3.
        const float x = ps->particlePosition(0).x;
        if (space == engine::SimulationSpace::World) {
            EXPECT_NEAR(x, 0, 1e-4f);
        } else {
            EXPECT_NEAR(x, 3, 1e-4f);
        }
    }
}

TEST_F(ParticleSystemTest, TheSameSeedMakesTheSameParticles) {
    // Builds a separate runtime per call, so nothing but the seed can differ between two results.
    auto positions = [](uint64_t seed) {
        engine::RuntimeConfig cfg;
        cfg.seed = seed;
        engine::Runtime r(cfg);
        engine::GameObject& o = r.activeScene().createObject("smoke");
        auto& p = o.addComponent<ParticleSystem>();
        p.rateOverTime = 50;
        p.swayAmplitude = 0.5f;
        for (int i = 0; i < 30; ++i) r.frame(1.0f / 60);
        std::vector<float> out;
        for (int i = 0; i < p.particleCount(); ++i) out.push_back(p.particlePosition(i).x);
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

// A pooled object reseeds its particles at each reuse: from then on they are the ones a
// system made at that point of the run would make, and a fixed seed starts over.
TEST_F(ParticleSystemTest, AReseededSystemMakesWhatANewOneWouldAndStartsStopped) {
    engine::RuntimeConfig cfg;
    cfg.seed = 11;
    // Two runs with the same seed but separate runtimes, to compare a reused system with a newly
    // made one.
    struct Run {
        engine::Runtime r;
        explicit Run(const engine::RuntimeConfig& c) : r(c) {}
        ParticleSystem& make() {
            auto& p = r.activeScene().createObject("blood").addComponent<ParticleSystem>();
            p.playOnAwake = false;
            p.looping = false;
            p.rateOverTime = 0;
            p.bursts = {{0, 8, 1, 0}};
            return p;
        }
        // Where a burst of `p` is five frames on.
        std::vector<float> burst(ParticleSystem& p) {
            p.play();
            for (int i = 0; i < 5; ++i) r.frame(1.0f / 60);
            std::vector<float> out;
            for (int i = 0; i < p.particleCount(); ++i) {
                out.push_back(p.particlePosition(i).x);
                out.push_back(p.particlePosition(i).y);
            }
            return out;
        }
    };
    Run reused(cfg), fresh(cfg);
    ParticleSystem& old = reused.make();
    const std::vector<float> firstBurst = reused.burst(old);
    // 8 particles with an x and a y each. A wrong count here would make the later comparisons
    // meaningless.
    ASSERT_EQ(firstBurst.size(), 16u);
    old.reseed();
    EXPECT_EQ(old.particleCount(), 0);
    EXPECT_FALSE(old.isPlaying());
    const std::vector<float> afterReseed = reused.burst(old);

    // Matches the creation of old in the other run, so the system made next is the second one
    // seeded, just as the reseed was. The other run is already five frames further on, so elapsed
    // frames must not affect the result.
    fresh.make();
    const std::vector<float> newSystem = fresh.burst(fresh.make());
    EXPECT_EQ(afterReseed, newSystem);
    EXPECT_NE(afterReseed, firstBurst);

    // With a fixed seed each reseed restarts the same sequence, where before it moved on to a new
    // one.
    old.randomSeed = 42;
    old.reseed();
    const std::vector<float> fixedOnce = reused.burst(old);
    old.reseed();
    EXPECT_EQ(reused.burst(old), fixedOnce);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnFadingAndTheDumpCountsThem) {
    make();
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->startSize = 1;
    ps->startColor = Color{1, 0, 0, 1};
    ps->bursts = {{0, 1, 1, 0}};  // one particle: stacked ones would hide the fade
    ps->colorOverLifetime = engine::Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    frames(1);
    const Color fresh = at(0, 0);
    frames(6);  // 0.6 of the way through their life
    const Color old = at(0, 0);
    // Alpha falls from 1 to 0 over the lifetime, so at 0.6 about 0.4 of the red is left, between
    // the two bounds below.
    EXPECT_GT(fresh.r, 0.8f);
    EXPECT_LT(old.r, 0.5f);
    EXPECT_GT(old.r, 0.2f);

    const nlohmann::json dump = engine::dumpRuntime(rt);
    bool found = false;
    for (const auto& o : dump["objects"]) {
        if (o["name"] != "blood") continue;
        EXPECT_EQ(o["components"][0]["particles"], 1);
        found = true;
    }
    // Without this the test would pass even if the dump held no such object.
    EXPECT_TRUE(found);
}

TEST_F(ParticleSystemTest, ThePausedGameFreezesParticles) {
    make();
    ps->looping = true;
    ps->rateOverTime = 10;
    frames(3);
    const int n = ps->particleCount();
    const engine::Vec2 p0 = ps->particlePosition(0);
    rt.time().setTimeScale(0);
    // Unpaused, this second would emit about ten more and end the 1 s life of the first burst.
    frames(10);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_EQ(ps->particlePosition(0), p0);
}

}  // namespace
