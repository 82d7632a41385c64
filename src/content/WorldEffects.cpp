/*
 * Builds the world's particle effects in code and returns pointers to them. Three are bursts at
 * the scene's top level, each with smoke or dust on the root and a second emitter on a child drawn
 * just above it; they are left inactive. The other two, rain and leaves, are looping emitters hung
 * under the camera so that they follow the view; they are left stopped. Nothing is on screen when
 * the builder returns.
 */
#include "content/WorldEffects.h"

#include "art/RampArt.h"
#include "content/OneShotEffect.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Gradient;
using engine::ParticleSystem;

// Effects draw over the world's archers and ramps.
constexpr int kSmokeOrder = 40;
// Above the smoke at 40 and the sparks and skull at 41, and below the rain at 50.
constexpr int kLeavesOrder = 45;
constexpr int kRainOrder = 50;

GameObject& buildSmokeNinja(engine::Scene& scene, engine::Graphics& g) {
    GameObject& root = scene.createObject("SmokeNinja");
    // Thick grey puffs rolling out and up.
    auto& puff = oneShotEffect(root, RampArt::smokePuff(g), 26, 1.2f, kSmokeOrder);
    puff.shape = engine::ParticleShape::Circle;
    puff.shapeRadius = 0.6f;
    puff.startSpeed = {1.2f, 3.2f};
    puff.startLifetime = {0.7f, 1.3f};
    puff.startSize = {1.0f, 1.8f};
    puff.startRotation = {0, 360};
    puff.angularVelocity = {-90, 90};
    puff.startColor = {Color{0.82f, 0.84f, 0.88f, 0.95f}, Color{0.62f, 0.64f, 0.70f, 0.95f}};
    // The white keys keep each puff's own grey and change just its opacity: one that starts at
    // 0.95 is down to about 0.67 at 60 % of its life, then fades out.
    puff.colorOverLifetime = {
        {{0, Color{1, 1, 1, 1}}, {0.6f, Color{1, 1, 1, 0.7f}}, {1, Color{1, 1, 1, 0}}}};
    // Factors on startSize over the life: a puff of 1.0 grows from 0.5 to 1.5, one of 1.8 from 0.9
    // to 2.7.
    puff.sizeAtStart = 0.5f;
    puff.sizeAtEnd = 1.5f;
    puff.drag = 2.5f;
    // Upward, against the usual sense of gravity: the drag brakes the outward burst while this
    // keeps lifting the smoke.
    puff.gravity = {0, 1.2f};
    // A ring of quick sparkles, the "poof" of an appearing ninja.
    GameObject& glints = scene.createObject("Glints", &root);
    auto& sp = oneShotEffect(glints, RampArt::spark(g), 12, 0.8f, kSmokeOrder);
    sp.shape = engine::ParticleShape::Circle;
    sp.shapeRadius = 0.3f;
    sp.emitFromEdge = true;
    sp.startSpeed = {3.5f, 5.5f};
    sp.startLifetime = {0.35f, 0.6f};
    sp.startSize = {0.35f, 0.6f};
    sp.startColor = {Color{1.0f, 0.95f, 0.7f, 1}, Color{0.8f, 0.9f, 1.0f, 1}};
    sp.colorOverLifetime = Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    sp.sizeAtEnd = 0.2f;
    sp.drag = 3;
    sp.material.blend = engine::BlendMode::Additive;
    // Replaces the order passed to oneShotEffect. At 40 the glints would share the puffs' order
    // and could be hidden by them; at 41 their additive light falls on top.
    sp.setSortingOrder(kSmokeOrder + 1);
    // Switching off the root hides the child emitter with it, so one activation of the root brings
    // back both.
    root.setActive(false);
    return root;
}

GameObject& buildSkullSmoke(engine::Scene& scene, engine::Graphics& g) {
    GameObject& root = scene.createObject("SmokeSkullEnemyDie");
    auto& puff = oneShotEffect(root, RampArt::smokePuff(g), 22, 2.0f, kSmokeOrder);
    puff.shape = engine::ParticleShape::Circle;
    puff.shapeRadius = 0.5f;
    puff.startSpeed = {0.6f, 1.8f};
    puff.startLifetime = {1.2f, 2.0f};
    puff.startSize = {1.0f, 1.7f};
    puff.startRotation = {0, 360};
    puff.angularVelocity = {-60, 60};
    puff.startColor = {Color{0.45f, 0.30f, 0.55f, 0.9f}, Color{0.25f, 0.20f, 0.30f, 0.9f}};
    puff.colorOverLifetime = Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    puff.sizeAtStart = 0.6f;
    puff.sizeAtEnd = 1.6f;
    puff.drag = 1.5f;
    puff.gravity = {0, 1.0f};
    // The skull rises out of the smoke and fades.
    GameObject& skull = scene.createObject("Skull", &root);
    auto& sk = oneShotEffect(skull, RampArt::skull(g), 1, 2.2f, kSmokeOrder);
    sk.shape = engine::ParticleShape::Point;
    // No spread, so the single skull climbs straight up instead of leaving at a random slant.
    sk.shapeAngle = 0;
    sk.startSpeed = {1.1f};
    sk.startLifetime = {2.0f};
    sk.startSize = {1.5f};
    // Over the 2 second life the skull fades in during the first 0.3 s, stays nearly solid until
    // 1.4 s and is gone at 2 s.
    sk.colorOverLifetime = {{{0, Color{1, 1, 1, 0}},
                             {0.15f, Color{1, 1, 1, 1}},
                             {0.7f, Color{1, 1, 1, 0.9f}},
                             {1, Color{1, 1, 1, 0}}}};
    sk.sizeAtStart = 0.7f;
    sk.sizeAtEnd = 1.1f;
    sk.drag = 0.8f;
    sk.setSortingOrder(kSmokeOrder + 1);
    root.setActive(false);
    return root;
}

GameObject& buildObstacleGone(engine::Scene& scene, engine::Graphics& g) {
    GameObject& root = scene.createObject("EffectShowCNV");
    auto& dust = oneShotEffect(root, RampArt::smokePuff(g), 16, 1.0f, kSmokeOrder);
    dust.shape = engine::ParticleShape::Circle;
    dust.shapeRadius = 0.8f;
    dust.startSpeed = {1.0f, 2.5f};
    dust.startLifetime = {0.5f, 0.9f};
    dust.startSize = {0.7f, 1.2f};
    dust.startRotation = {0, 360};
    dust.startColor = {Color{0.90f, 0.85f, 0.75f, 0.85f}, Color{0.75f, 0.70f, 0.62f, 0.85f}};
    dust.colorOverLifetime = Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    dust.sizeAtEnd = 1.6f;
    dust.drag = 2;
    GameObject& stars = scene.createObject("Stars", &root);
    auto& sp = oneShotEffect(stars, RampArt::spark(g), 18, 1.0f, kSmokeOrder);
    sp.shape = engine::ParticleShape::Circle;
    sp.shapeRadius = 0.4f;
    sp.startSpeed = {3, 6};
    sp.startLifetime = {0.4f, 0.8f};
    sp.startSize = {0.3f, 0.6f};
    sp.startColor = {Color{1.0f, 0.9f, 0.4f, 1}, Color{1.0f, 0.6f, 0.2f, 1}};
    sp.colorOverLifetime = Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    // Pulls the stars back down so that they arc like thrown sparks, while the dust gets no pull
    // here and just spreads.
    sp.gravity = {0, -6};
    sp.drag = 1;
    sp.material.blend = engine::BlendMode::Additive;
    sp.setSortingOrder(kSmokeOrder + 1);
    root.setActive(false);
    return root;
}

// Rain falls slanted from above the top of the view, across its whole width.
ParticleSystem& buildRain(engine::Scene& scene, GameObject& camera, engine::Graphics& g) {
    GameObject& o = scene.createObject("Rain", &camera);
    // The slowest, shortest-lived drop covers 24 * 1.3 = 31 units, so from 16 above the camera it
    // ends about 15 below it. A taller view needs a longer life or more speed. The shift to the
    // right makes up for part of the drift to the left.
    o.setLocalPosition({1.5f, 16, 1});
    o.setLocalRotation(172);  // pointing down and a little to the left
    auto& ps = o.addComponent<ParticleSystem>();
    ps.material.mainTexture = &RampArt::raindrop(g);
    ps.playOnAwake = false;
    ps.looping = true;
    ps.duration = 1;
    ps.shape = engine::ParticleShape::Box;
    ps.boxSize = {26, 0.5f};
    ps.shapeAngle = 0;
    ps.startSpeed = {24, 30};
    ps.startLifetime = {1.3f, 1.5f};
    ps.startSize = {0.08f, 0.12f};
    ps.startColor = {Color{0.80f, 0.88f, 1.0f, 0.55f}, Color{0.70f, 0.80f, 0.95f, 0.35f}};
    ps.rateOverTime = 260;
    // Room to spare: 260 drops a second living at most 1.5 s make about 390 at once. Raising the
    // rate or the lifetime past 600 would leave gaps in the rain.
    ps.maxParticles = 600;
    ps.renderMode = engine::ParticleRenderMode::Stretched;
    ps.lengthScale = 1;
    ps.velocityScale = 0.045f;
    // Drops live in the camera's space, so a camera move carries the whole shower along instead of
    // leaving it behind.
    ps.simulationSpace = engine::SimulationSpace::Local;
    ps.setSortingOrder(kRainOrder);
    return ps;
}

// Leaves drift down slowly, swaying and turning.
ParticleSystem& buildLeaves(engine::Scene& scene, GameObject& camera, engine::Graphics& g) {
    GameObject& o = scene.createObject("Leaves", &camera);
    o.setLocalPosition({0, 15, 1});
    o.setLocalRotation(180);
    auto& ps = o.addComponent<ParticleSystem>();
    ps.material.mainTexture = &RampArt::leaf(g);
    ps.playOnAwake = false;
    ps.looping = true;
    ps.duration = 4;
    ps.shape = engine::ParticleShape::Box;
    ps.boxSize = {20, 0.5f};
    ps.shapeAngle = 20;
    ps.startSpeed = {1.0f, 2.0f};
    ps.startLifetime = {12, 15};
    ps.startSize = {0.35f, 0.55f};
    ps.startRotation = {0, 360};
    ps.angularVelocity = {-140, 140};
    ps.startColor = {Color{0.95f, 0.62f, 0.18f, 1}, Color{0.62f, 0.78f, 0.22f, 1}};
    // Leaves fade in and out rather than popping: a leaf living 12 s takes 0.7 s to appear and
    // spends its last 1.8 s fading.
    ps.colorOverLifetime = {{{0, Color{1, 1, 1, 0}},
                             {0.06f, Color{1, 1, 1, 1}},
                             {0.85f, Color{1, 1, 1, 1}},
                             {1, Color{1, 1, 1, 0}}}};
    // Sparse on purpose of the long lives: at 15 s each, no more than about 38 leaves are in the
    // air.
    ps.rateOverTime = 2.5f;
    ps.gravity = {0, -0.25f};
    ps.drag = 0.1f;
    ps.swayAmplitude = 1.4f;
    ps.swayFrequency = 0.35f;
    ps.simulationSpace = engine::SimulationSpace::Local;
    ps.setSortingOrder(kLeavesOrder);
    return ps;
}

}  // namespace

WorldEffects buildWorldEffects(engine::Scene& scene, engine::GameObject& camera) {
    engine::Graphics& g = scene.runtime().system<engine::Graphics>();
    WorldEffects fx;
    fx.smokeNinja = &buildSmokeNinja(scene, g);
    fx.smokeSkullEnemyDie = &buildSkullSmoke(scene, g);
    fx.goEffectShowCNV = &buildObstacleGone(scene, g);
    fx.rain = &buildRain(scene, camera, g);
    fx.leaves = &buildLeaves(scene, camera, g);
    fx.rain->stop(true);
    fx.leaves->stop(true);
    return fx;
}

}  // namespace content
