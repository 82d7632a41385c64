#pragma once
// Shared pieces of the physics tests: a headless runtime stepping 0.02 s frames (one
// physics step each) and a component that records the collision reports it receives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/Collision.h"
#include "engine/GameObject.h"
#include "engine/LayerTable.h"
#include "engine/PhysicsWorld.h"
#include "engine/PolygonCollider.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace physics_test {

using engine::GameObject;
using engine::Runtime;
using engine::Vec2;
using engine::Vec3;

// One report as seen by the receiving component.
struct Hit {
    std::string hitObject;
    std::string collider;
    bool hasRigidbody = false;
    std::vector<engine::ContactPoint> contacts;
    Vec2 relativeVelocity;
};

struct HitLog : engine::Component {
    std::vector<Hit> hits;
    std::function<void(const engine::Collision&)> onHit;
    void onCollisionBegin(const engine::Collision& c) override {
        Hit h;
        h.hitObject = c.gameObject ? c.gameObject->name() : "";
        h.collider = c.collider ? c.collider->gameObject().name() : "";
        h.hasRigidbody = c.rigidbody != nullptr;
        h.contacts.assign(c.contacts.begin(), c.contacts.end());
        h.relativeVelocity = c.relativeVelocity;
        hits.push_back(h);
        if (onHit) onHit(c);
    }
};

// The physics tests' own layers: solid things, bullets that hit things but not each other,
// ghosts that pass through everything but the floor, and a layer that touches nothing.
namespace TestLayers {
inline constexpr int Thing = 0;
inline constexpr int Bullet = 1;
inline constexpr int Ghost = 2;
inline constexpr int Floor = 3;
inline constexpr int Nothing = 4;

inline engine::LayerTable table() {
    engine::LayerTable t;
    t.setName(Thing, "Thing");
    t.setName(Bullet, "Bullet");
    t.setName(Ghost, "Ghost");
    t.setName(Floor, "Floor");
    t.setName(Nothing, "Nothing");
    t.clearMatrix();
    t.setCollide(Thing, Thing, true);
    t.setCollide(Thing, Floor, true);
    t.setCollide(Floor, Floor, true);
    t.setCollide(Bullet, Thing, true);
    t.setCollide(Bullet, Floor, true);
    t.setCollide(Ghost, Floor, true);
    return t;
}

inline engine::RuntimeConfig config() {
    engine::RuntimeConfig c;
    c.layers = table();
    return c;
}
}  // namespace TestLayers

// A runtime with helpers to build bodies; each table row can take a fresh one.
struct PhysicsScene {
    explicit PhysicsScene(engine::RuntimeConfig config = {}) : rt(std::move(config)) {}
    engine::Runtime rt;
    static constexpr float kStep = 0.02f;

    engine::Scene& scene() { return rt.activeScene(); }
    engine::PhysicsWorld& world() { return rt.system<engine::PhysicsWorld>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kStep);
    }

    GameObject& object(const std::string& name, Vec2 pos, GameObject* parent = nullptr) {
        GameObject& o = scene().createObject(name, parent);
        o.setPosition({pos.x, pos.y, 0});
        return o;
    }
    // A static box (collider only).
    GameObject& wall(const std::string& name, Vec2 pos, Vec2 size, int layer = 0) {
        GameObject& o = object(name, pos);
        o.setLayer(layer);
        o.addComponent<engine::BoxCollider>(size);
        return o;
    }
    // A dynamic body with a box collider.
    engine::Rigidbody& box(const std::string& name, Vec2 pos, Vec2 size, int layer = 0) {
        GameObject& o = object(name, pos);
        o.setLayer(layer);
        auto& rb = o.addComponent<engine::Rigidbody>();
        o.addComponent<engine::BoxCollider>(size);
        return rb;
    }
    engine::Rigidbody& ball(const std::string& name, Vec2 pos, float radius, int layer = 0) {
        GameObject& o = object(name, pos);
        o.setLayer(layer);
        auto& rb = o.addComponent<engine::Rigidbody>();
        o.addComponent<engine::CircleCollider>(radius);
        return rb;
    }
    // An arrow (0.06 kg, a bullet) flying at `velocity`, turned along it. Like the game's
    // arrows its collider is the head only: 0.25 x 0.06 at the front of a 1-unit shaft.
    engine::Rigidbody& arrow(Vec2 pos, Vec2 velocity, int layer) {
        GameObject& o = object("Arrow", pos);
        o.setLayer(layer);
        auto& rb = o.addComponent<engine::Rigidbody>();
        o.addComponent<engine::BoxCollider>(Vec2{0.25f, 0.06f}).setOffset({0.375f, 0});
        rb.setMass(0.06f);
        rb.setBullet(true);
        rb.setVelocity(velocity);
        o.setRotation(engine::angleOf(velocity));
        return rb;
    }
};

struct PhysicsFixture : ::testing::Test, PhysicsScene {};

// What became of a small ball dropped, in a fresh runtime made with `config`, on layer
// `moving` onto a floor on layer `still`; and what the world's matrix says of the pair.
struct Drop {
    bool matrix = false;      // layersCollide(moving, still)
    bool matrixBack = false;  // layersCollide(still, moving)
    size_t hits = 0;          // collision reports the ball got
    bool onFloor = false;     // it rests above the floor's middle
    std::string label;        // "moving on still", by the layers' names
};

inline Drop dropOnto(const engine::RuntimeConfig& config, int moving, int still) {
    engine::Runtime rt(config);
    auto& w = rt.system<engine::PhysicsWorld>();
    Drop d;
    d.matrix = w.layersCollide(moving, still);
    d.matrixBack = w.layersCollide(still, moving);
    engine::Scene& s = rt.activeScene();
    GameObject& ground = s.createObject("ground");
    ground.setLayer(still);
    ground.addComponent<engine::BoxCollider>(Vec2{4, 0.5f});
    GameObject& faller = s.createObject("faller");
    faller.setPosition({0, 2, 0});
    faller.setLayer(moving);
    faller.addComponent<engine::Rigidbody>();
    faller.addComponent<engine::CircleCollider>(0.2f);
    auto& log = faller.addComponent<HitLog>();
    for (int i = 0; i < 60; ++i) rt.frame(0.02f);
    d.hits = log.hits.size();
    d.onFloor = faller.position().y > 0;
    const engine::LayerTable& names = rt.config().layers;
    d.label = names.layerName(moving) + " on " + names.layerName(still);
    return d;
}

inline void expectDrop(const engine::RuntimeConfig& config, int moving, int still, bool touch) {
    const Drop d = dropOnto(config, moving, still);
    EXPECT_EQ(d.matrix, touch) << d.label;
    EXPECT_EQ(d.matrixBack, touch) << d.label;
    EXPECT_EQ(d.hits, touch ? 1u : 0u) << d.label;
    EXPECT_EQ(d.onFloor, touch) << d.label;
}

inline void expectNear(Vec2 actual, Vec2 expected, float tol, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
}

}  // namespace physics_test
