/*
 * Takes a new target whole, or not at all when a coordinate is NaN or infinite.
 */
#include "engine/TargetJoint.h"

#include <cmath>

namespace engine {

void TargetJoint::setTarget(Vec2 worldPoint) {
    if (!std::isfinite(worldPoint.x) || !std::isfinite(worldPoint.y)) return;
    target_ = worldPoint;
    targetSet_ = true;
}

}  // namespace engine
