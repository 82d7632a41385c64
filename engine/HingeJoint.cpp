/*
 * Keeps the hinge's limits in ascending order and reads the live angle from Box2D, turning its
 * radians into the degrees used here.
 */
#include "engine/HingeJoint.h"

#include <box2d/box2d.h>

#include <utility>

namespace engine {

void HingeJoint::setLimits(float lowerDegrees, float upperDegrees) {
    if (lowerDegrees > upperDegrees) std::swap(lowerDegrees, upperDegrees);
    lower_ = lowerDegrees;
    upper_ = upperDegrees;
}

float HingeJoint::jointAngle() const {
    const b2Joint* j = handle();
    return j ? static_cast<const b2RevoluteJoint*>(j)->GetJointAngle() * kRad2Deg : 0.0f;
}

}  // namespace engine
