/*
 * Each frame moves a bounded offset and passes it to the joint as a new target, leaving the body's
 * position to the joint. onStart must record the track's centre first, because onUpdate adds the
 * offset to it.
 */
#include "world/Saw.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/TargetJoint.h"
#include "engine/Time.h"

void Saw::travel(float& time, float& dt, float height, float step) {
    time += dt * step * kPace;
    // From 7.9 with dt 5 and step 0.02 the offset reaches 8.05, is set to 8, and dt becomes -5.
    if (time > height) {
        time = height;
        dt = -dt;
    } else if (time < -height) {
        time = -height;
        dt = -dt;
    }
}

void Saw::onStart() {
    time = 0;
    const engine::Vec3 p = gameObject().position();
    pos0 = {p.x, p.y};
    targetJoint2D = gameObject().getComponent<engine::TargetJoint>();
    if (targetJoint2D) targetJoint2D->setTarget(pos0);
    engine::GameObject* blade = gameObject().child(0);
    rigSaw = blade ? blade->getComponent<engine::Rigidbody>() : nullptr;
}

void Saw::onUpdate() {
    // The member time hides the base class's time(), hence the qualified call.
    travel(time, dt, height, this->engine::Component::time().deltaTime());
    if (targetJoint2D) targetJoint2D->setTarget({pos0.x, pos0.y + time});
    if (rigSaw) rigSaw->setAngularVelocity(kSpin);
}

void Saw::dump(nlohmann::json& out) const {
    out["time"] = time;
    out["height"] = height;
    out["dt"] = dt;
    out["pos0"] = {pos0.x, pos0.y};
}
