/*
 * Setters keep only finite values and mark the shape dirty, so pieces are rebuilt before the next
 * physics step instead of at each call. Enabling registers the collider with the physics world;
 * disabling, destroying and the destructor each unregister it while world_ is set.
 */
#include "engine/Collider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setOffset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    offset_ = offset;
    markShapeDirty();
}

void Collider::setFriction(float friction) {
    if (!std::isfinite(friction)) return;
    friction_ = std::max(friction, 0.0f);
    markShapeDirty();
}

void Collider::setBounciness(float bounciness) {
    if (!std::isfinite(bounciness)) return;
    bounciness_ = std::max(bounciness, 0.0f);
    markShapeDirty();
}

// Searched afresh on each call, so the answer follows reparenting at once.
Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

void Collider::onEnable() {
    runtime().system<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (world_) world_->removeCollider(*this);
}

}  // namespace engine
