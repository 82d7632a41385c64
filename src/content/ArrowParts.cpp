/*
 * Gives an arrow's objects ready-configured components: the physics that lets it fly and stick, a
 * fading trail and a one-time burst of blood. The three builders are independent of each other and
 * keep no state. flyingBody hands back only the joint, so the body and the collider have to be
 * fetched from the root.
 */
#include "content/ArrowParts.h"

#include "art/RampArt.h"
#include "engine/BoxCollider.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Rigidbody.h"
#include "engine/TrailRenderer.h"

namespace content::arrow_parts {

using engine::Color;

namespace {
// The collider: a thin box over the last part of the shaft.
constexpr float kColliderLength = 0.4f;
constexpr float kColliderThickness = 0.05f;
}  // namespace

engine::FixedJoint& flyingBody(engine::GameObject& root, float mass, float point) {
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setKinematic(true);
    body.setMass(mass);
    // A bullet body is swept between physics steps; without this a fast arrow could jump over a
    // target within one step.
    body.setBullet(true);
    auto& col = root.addComponent<engine::BoxCollider>();
    col.setSize({kColliderLength, kColliderThickness});
    // The offset is the box's centre, so half a length back puts its front end at the point: with
    // point 0.5 the box runs from 0.1 to 0.5.
    col.setOffset({point - kColliderLength / 2, 0});
    return root.addComponent<engine::FixedJoint>();
}

engine::TrailRenderer& trail(engine::GameObject& o, const TrailLook& look, int sortingOrder) {
    auto& t = o.addComponent<engine::TrailRenderer>();
    t.lifetime = 0.22f;
    t.startWidth = look.width;
    t.endWidth = 0;
    t.startColor = look.start;
    t.endColor = look.end;
    t.minVertexDistance = look.minVertexDistance;
    t.setSortingOrder(sortingOrder);
    return t;
}

engine::ParticleSystem& bloodSpray(engine::GameObject& o, engine::Graphics& g, int sortingOrder) {
    auto& ps = o.addComponent<engine::ParticleSystem>();
    ps.material.mainTexture = &RampArt::smokePuff(g);
    ps.playOnAwake = true;
    ps.looping = false;
    // With no steady rate and no loop, the burst below is the only source of drops.
    ps.rateOverTime = 0;
    ps.bursts = {{0, 14, 1, 0.1f}};
    ps.startSpeed = {1.5f, 3.5f};
    ps.startLifetime = {0.3f, 0.6f};
    ps.startSize = {0.1f, 0.2f};
    ps.colorOverLifetime = engine::Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    ps.gravity = {0, -9};
    ps.simulationSpace = engine::SimulationSpace::World;
    ps.setSortingOrder(sortingOrder);
    return ps;
}

}  // namespace content::arrow_parts
