/*
 * Drives two joints from one offset advanced by Saw::travel, so they cannot drift out of step.
 * onStart records both track centres, which onUpdate needs to place the targets.
 */
#include "world/Saw2.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/TargetJoint.h"
#include "engine/Time.h"
#include "world/Saw.h"

namespace {

engine::Vec2 placeOf(const engine::TargetJoint* joint) {
    // The origin returned for an unset joint is never used as a target, since each setTarget is
    // guarded.
    if (!joint) return {};
    const engine::Vec3 p = joint->gameObject().position();
    return {p.x, p.y};
}

}  // namespace

void Saw2::onStart() {
    time = 0;
    pos1 = placeOf(targetJoint2D[0]);
    pos2 = placeOf(targetJoint2D[1]);
    if (targetJoint2D[0]) targetJoint2D[0]->setTarget(pos1);
    if (targetJoint2D[1]) targetJoint2D[1]->setTarget(pos2);
}

void Saw2::onUpdate() {
    Saw::travel(time, dt, height, this->engine::Component::time().deltaTime());
    if (targetJoint2D[0]) targetJoint2D[0]->setTarget({pos1.x, pos1.y + time});
    // Centres at heights 1 and 3 with offset 2 give targets at 3 and 1.
    if (targetJoint2D[1]) targetJoint2D[1]->setTarget({pos2.x, pos2.y - time});
}

void Saw2::dump(nlohmann::json& out) const {
    out["time"] = time;
    out["height"] = height;
    out["dt"] = dt;
    out["pos1"] = {pos1.x, pos1.y};
    out["pos2"] = {pos2.x, pos2.y};
}
