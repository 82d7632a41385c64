/*
 * Enters a joint into the physics world when enabled and takes it out when disabled, destroyed or
 * deleted.
 */
#include "engine/Joint.h"

#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"

namespace engine {

Joint::~Joint() {
    if (world_) world_->removeJoint(*this);
}

void Joint::setConnectedBody(Rigidbody* body) {
    // A destroyed body reads null here while hasConnected_ stays true, so setting null afterwards
    // still counts as a change.
    if (hasConnected_ == (body != nullptr) && connected_.get() == body) return;
    connected_ = body;
    hasConnected_ = body != nullptr;
    markDirty();
}

void Joint::onEnable() {
    runtime().system<PhysicsWorld>().addJoint(*this);
}

void Joint::onDisable() {
    if (world_) world_->removeJoint(*this);
}

void Joint::onDestroy() {
    if (world_) world_->removeJoint(*this);
}

}  // namespace engine
