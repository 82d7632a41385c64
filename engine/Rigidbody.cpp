/*
 * Wraps a Box2D body that exists only while the component is in the physics world. Settings are
 * kept in the component's own fields and passed on at once when there is a body; forces and
 * torques are not kept, and are dropped without one. Angles are degrees here and radians in Box2D.
 * Values that are not finite are ignored, since a single NaN would spread through the simulation.
 */
#include "engine/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/Runtime.h"

namespace engine {
namespace {
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this);
}

// While the body follows its transform, Box2D holds the velocity that carries it there, not one
// the game has set, so the stored value is returned.
Vec2 Rigidbody::velocity() const {
    if (!body_ || following_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::setVelocity(Vec2 v) {
    if (!finite(v)) return;
    velocity_ = v;
    // Ends the follow. Box2D's spin is still the one used for following, so the stored spin is put
    // back; the linear part is overwritten below. This has to happen before the flag is cleared.
    if (following_ && body_) body_->SetAngularVelocity(angularVelocity_ * kDeg2Rad);
    following_ = false;
    if (body_) body_->SetLinearVelocity(toB2(v));
}

float Rigidbody::angularVelocity() const {
    return body_ && !following_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    // The mirror case of setVelocity: here the linear velocity is the leftover of following and
    // has to be restored.
    if (following_ && body_) body_->SetLinearVelocity(toB2(velocity_));
    following_ = false;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody::setMass(float mass) {
    if (!std::isfinite(mass)) return;
    // The floor keeps the mass above zero, so it can be divided by.
    mass_ = std::max(mass, 1e-6f);
    // At once, so an impulse added right after already sees it.
    if (world_) world_->applyMass(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // A kinematic body follows its transform only while its own velocity is nil, so speed left
    // from its dynamic time must not stay behind.
    if (kinematic) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (world_) world_->applyBodyType(*this);
}

void Rigidbody::setGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // Changing the scale does not wake a body by itself; one asleep would go on hanging where
        // it is.
        body_->SetAwake(true);
    }
}

void Rigidbody::setBullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);  // resets the mass data
        // Box2D has just recomputed the mass from the shapes' densities, so the mass set on this
        // component must be applied again, after that call.
        world_->applyMass(*this);
    }
}

void Rigidbody::setLinearDamping(float damping) {
    if (!std::isfinite(damping)) return;
    linearDamping_ = std::max(damping, 0.0f);
    if (body_) body_->SetLinearDamping(linearDamping_);
}

void Rigidbody::setAngularDamping(float damping) {
    if (!std::isfinite(damping)) return;
    angularDamping_ = std::max(damping, 0.0f);
    if (body_) body_->SetAngularDamping(angularDamping_);
}

void Rigidbody::setCollisionGroup(int group) {
    if (group == group_) return;
    group_ = group;
    if (world_) world_->refilter(*this);
}

// A force acts over the coming step, while an impulse changes the velocity immediately: 2 on a
// mass of 4 adds 0.5 units per second. Both wake a sleeping body.
void Rigidbody::addForce(Vec2 force, ForceMode mode) {
    if (!body_ || kinematic_ || !finite(force)) return;
    if (mode == ForceMode::Force) {
        body_->ApplyForceToCenter(toB2(force), true);
    } else {
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
    }
}

// The point is in world space; a push whose line misses the centre of mass also turns the body.
void Rigidbody::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (!body_ || kinematic_ || !finite(force) || !finite(worldPoint)) return;
    if (mode == ForceMode::Force) {
        body_->ApplyForce(toB2(force), toB2(worldPoint), true);
    } else {
        body_->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
    }
}

void Rigidbody::addTorque(float torque, ForceMode mode) {
    if (!body_ || kinematic_ || !std::isfinite(torque)) return;
    if (mode == ForceMode::Force) {
        body_->ApplyTorque(torque, true);
    } else {
        body_->ApplyAngularImpulse(torque, true);
    }
}

bool Rigidbody::isAwake() const {
    return body_ && body_->IsAwake();
}

// Reads the simulated pose when there is a body, so an object moved from outside shows here only
// once the world has carried the move over.
Vec2 Rigidbody::position() const {
    if (!body_) return gameObject().position().xy();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody::rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : gameObject().rotation();
}

float Rigidbody::inertia() const {
    if (!body_) return 0;
    const b2Vec2 c = body_->GetLocalCenter();
    // Box2D gives the inertia about the body's origin; taking off mass times squared distance
    // moves it to the centre of mass. With mass 2, a centre 3 units away and 20 reported, the
    // result is 2.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

// Only sets a flag, so several changes can share one recomputation, unlike setMass, which applies
// its change immediately.
void Rigidbody::markMassDirty() {
    massDirty_ = true;
}

// Asking for the system also creates the world when nothing has needed it before.
void Rigidbody::onEnable() {
    runtime().system<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
    // Back in the world it starts at rest.
    velocity_ = {};
    angularVelocity_ = 0;
}

void Rigidbody::onDestroy() {
    if (world_) world_->removeBody(*this);
}

}  // namespace engine
