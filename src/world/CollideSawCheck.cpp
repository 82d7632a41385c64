#include "world/CollideSawCheck.h"

#include <string>

#include "engine/Collision.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"

bool CollideSawCheck::isBlade(const engine::GameObject& struck) {
    return struck.getComponent<CollideSawCheck>() != nullptr;
}

bool CollideSawCheck::isMetal(const engine::GameObject& struck) {
    const engine::GameObject* top = &struck;
    while (top->parent()) top = top->parent();
    return isBlade(struck) || top->name() == "XICH";
}

void CollideSawCheck::onCollisionBegin(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || other->name().find("Arrow") == std::string::npos) return;
    engine::Rigidbody* rig =
        collision.rigidbody ? collision.rigidbody : other->getComponent<engine::Rigidbody>();
    if (!rig) return;
    // Comes before the torque and the force, because a kinematic body does not respond to them.
    rig->setKinematic(false);
    rig->addTorque(random().range(-kTorque, kTorque));
    rig->setVelocity({0, 0});
    // Seen from the blade the contact normal points at the blade; the arrow goes the other
    // way, and up.
    const engine::Vec2 away =
        collision.contacts.empty() ? engine::Vec2{0, 0} : -collision.contacts[0].normal;
    // A normal of (-1, 0) gives (1, 1) x 15 = (15, 15); without contacts the push is (0, 15).
    rig->addForce((away + engine::Vec2{0, 1}) * kFling, engine::ForceMode::Force);
}
