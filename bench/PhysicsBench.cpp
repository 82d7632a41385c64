// The cost of our physics layer against raw Box2D on the same scene: 300 dynamic bodies
// (boxes, balls, bullet arrows and five hinge chains) raining onto a zigzag of tilted
// ramps inside a walled pit, stepped for 2.4 seconds at 0.02 s.
//   BM_PhysicsScene/ours     the whole engine frame (hooks, sync, step, write-back, reports)
//   BM_PhysicsScene/raw      b2World::Step alone
//   BM_PhysicsLayerOverRaw   both, interleaved in one loop: the counter "ratio" is ours/raw
//   BM_PhysicsSteadyFrame    heap allocations per frame once the scene is running
// The raw side is the one place outside the engine that includes Box2D: it is the yardstick.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchCheck.h"
#include "content/Game.h"
#include "data/Layers.h"
#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/HingeJoint.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/PolygonCollider.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

// Turns one scene description into two physics worlds and times them against each other. Both
// worlds offer the same small interface (a default constructor, step() and moved()), so a single
// template can run either one. sceneSpec() feeds the constructors, the steps follow, and moved()
// compares the end positions with the description so that checkStepped() can reject a world that
// stood still. Both constructors append bodies in description order, and moved() relies on that to
// match them by index. A size, mass or layer rule changed on one side must change on the other
// too, or the ratio compares different scenes.
constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 120;

// ---- the scene, as data both sides build from ----

enum class Kind { Box, Ball, Arrow, Link };

struct BodySpec {
    Kind kind;
    float x, y, angle;  // degrees
    float vx, vy;
    // Stays -1 except on links. The builders use it as an index into their chain tails, so they
    // read it only after checking for Kind::Link.
    int chain = -1;  // links: which chain, and index in it
    int link = 0;
};

struct StaticSpec {
    float x, y, angle;  // degrees
    std::vector<engine::Vec2> outline;
};

struct SceneSpec {
    std::vector<StaticSpec> statics;
    std::vector<BodySpec> bodies;
    // The builders read only the count, to size their chain tails; joint positions come from the
    // links themselves.
    std::vector<engine::Vec2> pins;  // chain tops, in the world
};

// A small fixed generator so both sides see the very same numbers.
struct Lcg {
    uint32_t s = 12345;
    float next() {
        // Unsigned overflow wraps, which is the modulus of the generator. The top 24 bits fit a
        // float exactly, so the result is at least 0 and below 1. From seed 12345 the first state
        // is 87628868, giving 342300 / 16777216, about 0.0204; range(-10, 10) makes that x = -9.59
        // for the first body.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Built once on first use and shared by reference, so the constructors and moved() read the same
// positions.
const SceneSpec& sceneSpec() {
    static const SceneSpec layout = [] {
        SceneSpec s;
        // Takes half extents and lists the corners counter-clockwise around the origin.
        auto box = [](float hw, float hh) {
            return std::vector<engine::Vec2>{{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        };
        // Centred at y = -1 with half height 1, so the floor's upper face lies at y = 0. The
        // walls' inner faces are at x = -11.5 and 11.5, outside the -10 to 10 range in which
        // bodies start.
        s.statics.push_back({0, -1, 0, box(12, 1)});       // floor
        s.statics.push_back({-12, 14, 0, box(0.5f, 16)});  // walls
        s.statics.push_back({12, 14, 0, box(0.5f, 16)});
        for (int i = 0; i < 6; ++i) {  // ramp lids, alternately tilted
            const float w = 5, h = 0.5f;
            // Even ramps sit left and fall to the right, odd ones the opposite: i = 0 is at (-4,
            // 3) tilted -12, i = 1 at (4, 7) tilted 12. The ramp's origin is the middle of its
            // lower edge, not its centre.
            s.statics.push_back({i % 2 ? 4.0f : -4.0f,
                                 3.0f + 4.0f * static_cast<float>(i),
                                 i % 2 ? 12.0f : -12.0f,
                                 {{-w, 0}, {w, 0}, {w, h}, {-w, h}}});
        }
        Lcg rng;
        for (int i = 0; i < 280; ++i) {
            BodySpec b{};
            // The test for 7 comes first, so i = 7 is an arrow although it is odd. The 280 bodies
            // come out as 40 arrows, 120 boxes and 120 balls; the 20 links below make 300.
            b.kind = i % 7 == 0 ? Kind::Arrow : (i % 2 ? Kind::Box : Kind::Ball);
            b.x = rng.range(-10, 10);
            b.y = rng.range(2, 30);
            // Drawn for arrows as well, though replaced below. Skipping the draw there would shift
            // the random numbers of the bodies that follow.
            b.angle = rng.range(-180, 180);
            if (b.kind == Kind::Arrow) {
                b.vx = rng.range(-30, 30);
                b.vy = rng.range(-10, 20);
                // Points the arrow along its flight: a velocity of (10, 10) gives 45 degrees.
                b.angle = std::atan2(b.vy, b.vx) * engine::kRad2Deg;
            }
            s.bodies.push_back(b);
        }
        for (int c = 0; c < 5; ++c) {
            const engine::Vec2 pin{-8.0f + 4.0f * static_cast<float>(c), 29.5f};
            s.pins.push_back(pin);
            // Links go in from top to bottom, because the builders join a link to the one added
            // before it in its chain.
            for (int l = 0; l < 4; ++l) {
                BodySpec b{};
                b.kind = Kind::Link;
                b.x = pin.x;
                // Link centres lie half a link below the pin, then one link length apart: 29.25,
                // 28.75, 28.25 and 27.75. The top of one link therefore meets the bottom of the
                // one above.
                b.y = pin.y - 0.25f - 0.5f * static_cast<float>(l);
                b.chain = c;
                b.link = l;
                // A sideways push on the lowest link sets the chain swinging.
                b.vx = l == 3 ? 4.0f : 0.0f;
                s.bodies.push_back(b);
            }
        }
        return s;
    }();
    return layout;
}

// Full width and height, not half extents; the raw side halves them for SetAsBox.
engine::Vec2 sizeOf(Kind k) {
    switch (k) {
        case Kind::Box:
            return {0.4f, 0.4f};
        case Kind::Arrow:
            return {1.0f, 0.06f};
        case Kind::Link:
            return {0.1f, 0.5f};
        case Kind::Ball:
            break;
    }
    return {0.2f, 0.2f};  // radius in x
}

// ---- our layer ----

struct OurScene {
    std::unique_ptr<engine::Runtime> rt;

    // The game's layers, so arrows pass each other as in play.
    OurScene() : rt(std::make_unique<engine::Runtime>(game::runtimeConfig())) {
        const SceneSpec& layout = sceneSpec();
        engine::Scene& scene = rt->activeScene();
        int n = 0;
        for (const StaticSpec& st : layout.statics) {
            engine::GameObject& o =
                scene.createObject(std::string("static").append(std::to_string(n++)));
            o.setPosition({st.x, st.y, 0});
            o.setRotation(st.angle);
            o.addComponent<engine::PolygonCollider>(std::span<const engine::Vec2>(st.outline));
        }
        // The last link added to each chain, null until its first link exists.
        std::vector<engine::Rigidbody*> chainTail(layout.pins.size(), nullptr);
        for (const BodySpec& b : layout.bodies) {
            engine::GameObject& o =
                scene.createObject(std::string("body").append(std::to_string(n++)));
            o.setPosition({b.x, b.y, 0});
            o.setRotation(b.angle);
            auto& rb = o.addComponent<engine::Rigidbody>();
            const engine::Vec2 size = sizeOf(b.kind);
            if (b.kind == Kind::Ball) {
                o.addComponent<engine::CircleCollider>(size.x);
            } else {
                o.addComponent<engine::BoxCollider>(size);
            }
            if (b.kind == Kind::Arrow) {
                o.setLayer(Layers::Arrow);
                rb.setBullet(true);
                // The raw side gives arrows this same mass and everything else 1.
                rb.setMass(0.06f);
            }
            rb.setVelocity({b.vx, b.vy});
            bodies.push_back(&rb);
            if (b.kind == Kind::Link) {
                auto& h = o.addComponent<engine::HingeJoint>();
                // The middle of the link's top edge in its own coordinates, half of the 0.5
                // height.
                h.setAnchor({0, 0.25f});
                // Null for a chain's first link, where the raw side joins to its ground body. The
                // tail moves on only after this call, otherwise the link would be joined to
                // itself.
                h.setConnectedBody(chainTail[static_cast<size_t>(b.chain)]);
                chainTail[static_cast<size_t>(b.chain)] = &rb;
            }
        }
    }
    void step() { rt->frame(kStep); }
    engine::PhysicsWorld& world() { return rt->system<engine::PhysicsWorld>(); }
    // The dynamic bodies that are no longer where they were made.
    [[nodiscard]] int moved() const {
        const SceneSpec& layout = sceneSpec();
        int n = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const engine::Vec2 p = bodies[i]->position();
            const BodySpec& b = layout.bodies[i];
            // Adds the x and y shifts, so 0.006 in both counts as moved. Turning on the spot does
            // not.
            if (std::abs(p.x - b.x) + std::abs(p.y - b.y) > 0.01f) ++n;
        }
        return n;
    }

    // Borrowed pointers to components made in the runtime's scene, in the order of the
    // description's bodies.
    std::vector<engine::Rigidbody*> bodies;
};

// ---- raw Box2D, the same bodies and settings ----

struct RawScene {
    b2World world{b2Vec2(0, -9.81f)};

    RawScene() {
        const SceneSpec& layout = sceneSpec();
        constexpr uint16 kDefault = 1, kArrow = 2;
        for (const StaticSpec& st : layout.statics) {
            // A default b2BodyDef is a static body, so no type is set here.
            b2BodyDef def;
            def.position.Set(st.x, st.y);
            def.angle = st.angle * engine::kDeg2Rad;
            b2Body* body = world.CreateBody(&def);
            std::vector<b2Vec2> pts;
            for (engine::Vec2 p : st.outline) pts.emplace_back(p.x, p.y);
            b2PolygonShape shape;
            shape.Set(pts.data(), static_cast<int32>(pts.size()));
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.friction = 0.4f;
            // The mask keeps Box2D's default of all bits, so arrows hit the ramps and walls too.
            fd.filter.categoryBits = kDefault;
            body->CreateFixture(&fd);
        }
        b2BodyDef groundDef;
        // Has no fixture and touches nothing; it only gives the top link of a chain something
        // fixed to hang from.
        b2Body* ground = world.CreateBody(&groundDef);
        std::vector<b2Body*> chainTail(layout.pins.size(), nullptr);
        for (const BodySpec& b : layout.bodies) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(b.x, b.y);
            def.angle = b.angle * engine::kDeg2Rad;
            def.linearVelocity.Set(b.vx, b.vy);
            def.bullet = b.kind == Kind::Arrow;
            b2Body* body = world.CreateBody(&def);
            bodies.push_back(body);
            const engine::Vec2 size = sizeOf(b.kind);
            b2PolygonShape poly;
            b2CircleShape circle;
            b2FixtureDef fd;
            // Must not be zero: the mass it produces is the divisor when the inertia is rescaled
            // below.
            fd.density = 1;
            fd.friction = 0.4f;
            if (b.kind == Kind::Ball) {
                circle.m_radius = size.x;
                fd.shape = &circle;
            } else {
                poly.SetAsBox(size.x * 0.5f, size.y * 0.5f);
                fd.shape = &poly;
            }
            const bool arrow = b.kind == Kind::Arrow;
            fd.filter.categoryBits = arrow ? kArrow : kDefault;
            // Box2D needs each fixture's mask to accept the other's category. Two arrows give 1 &
            // 2 = 0 and pass through; an arrow and a box accept each other.
            fd.filter.maskBits = arrow ? kDefault : static_cast<uint16>(kDefault | kArrow);
            body->CreateFixture(&fd);
            b2MassData md;
            body->GetMassData(&md);
            const float mass = arrow ? 0.06f : 1.0f;
            // GetMassData gives the inertia about the body's origin, so the offset term is removed
            // before scaling to the new mass. A box has mass 0.16 and inertia 0.00427, which
            // becomes 0.0267 at mass 1. This line needs the old md.mass, so it must run before the
            // assignment below.
            md.I = (md.I - md.mass * b2Dot(md.center, md.center)) * mass / md.mass;
            md.mass = mass;
            // Has to follow CreateFixture, which recomputes the mass from the density.
            body->SetMassData(&md);
            if (b.kind == Kind::Link) {
                b2Body* other = chainTail[static_cast<size_t>(b.chain)];
                b2RevoluteJointDef jd;
                const b2Vec2 pin(b.x, b.y + 0.25f);
                // Initialize turns the world-space pin into local anchors using the bodies'
                // current poses, so both bodies must already be in place.
                jd.Initialize(other ? other : ground, body, pin);
                world.CreateJoint(&jd);
                chainTail[static_cast<size_t>(b.chain)] = body;
            }
        }
    }
    // 8 velocity and 3 position iterations per step.
    void step() { world.Step(kStep, 8, 3); }
    [[nodiscard]] int moved() const {
        const SceneSpec& layout = sceneSpec();
        int n = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const b2Vec2 p = bodies[i]->GetPosition();
            const BodySpec& b = layout.bodies[i];
            if (std::abs(p.x - b.x) + std::abs(p.y - b.y) > 0.01f) ++n;
        }
        return n;
    }

    std::vector<b2Body*> bodies;
};

// Seconds to make and step one scene; `moved` gets how many of its bodies moved.
template <class SceneT>
double runSeconds(int& moved) {
    SceneT scene;
    // The clock starts after the scene is built and stops before moved() and the teardown, so only
    // the 120 steps are timed.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kStepsPerRun; ++i) scene.step();
    const auto t1 = std::chrono::steady_clock::now();
    moved = scene.moved();
    return std::chrono::duration<double>(t1 - t0).count();
}

// Fails `state` unless nearly every body of the scene moved (a world that did not step
// measures nothing).
void checkStepped(benchmark::State& state, int moved) {
    // Integer arithmetic: 300 bodies give a threshold of 270.
    const auto least = static_cast<int>(sceneSpec().bodies.size() * 9 / 10);
    bench::expectWork(state, moved >= least,
                      "fewer than " + std::to_string(least) + " bodies stepped", moved);
}

template <class SceneT>
void BM_PhysicsScene(benchmark::State& state) {
    engine::setLogQuiet(true);
    int moved = 0;
    for (auto _ : state) state.SetIterationTime(runSeconds<SceneT>(moved));
    checkStepped(state, moved);
    // An inverted rate, which is elapsed time divided by steps: 3 iterations of 0.06 s are 360
    // steps in 0.18 s, or 0.0005 s a step.
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(kStepsPerRun) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Manual time makes the library use the seconds from runSeconds; its own clock would also count
// building and destroying the scene.
BENCHMARK(BM_PhysicsScene<OurScene>)
    ->Name("BM_PhysicsScene/ours")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsScene<RawScene>)
    ->Name("BM_PhysicsScene/raw")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PhysicsLayerOverRaw(benchmark::State& state) {
    engine::setLogQuiet(true);
    double ours = 0, raw = 0;
    int movedOurs = 0, movedRaw = 0;
    for (auto _ : state) {
        // Running both sides in the same iteration spreads a slow spell of the machine over both
        // sums.
        const double o = runSeconds<OurScene>(movedOurs);
        const double r = runSeconds<RawScene>(movedRaw);
        ours += o;
        raw += r;
        state.SetIterationTime(o + r);
    }
    // A ratio of sums, not a mean of ratios: 30 and 50 ms against 20 and 20 ms gives 80 / 40 = 2.
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
    state.counters["ours_ms"] = 1e3 * ours / static_cast<double>(state.iterations());
    state.counters["raw_ms"] = 1e3 * raw / static_cast<double>(state.iterations());
    checkStepped(state, movedOurs);
    checkStepped(state, movedRaw);
}
BENCHMARK(BM_PhysicsLayerOverRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PhysicsSteadyFrame(benchmark::State& state) {
    engine::setLogQuiet(true);
    OurScene scene;
    for (int i = 0; i < 200; ++i) scene.step();  // past the first pile-up
    int64_t frames = 0;
    // Read after the set-up and the 200 warm-up steps, so their allocations stay out of the count.
    const int64_t before = bench::allocationCount().load();
    for (auto _ : state) {
        scene.step();
        ++frames;
    }
    const int64_t allocs = bench::allocationCount().load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["bodies"] = static_cast<double>(scene.world().bodyCount());
    // Positions are compared with the starting layout, so movement during the warm-up counts as
    // well.
    checkStepped(state, scene.moved());
}
BENCHMARK(BM_PhysicsSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
