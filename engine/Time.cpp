/*
 * Changes the physics step; zero, negative and NaN lengths keep the old one.
 */
#include "engine/Time.h"

namespace engine {

void Time::setFixedDeltaTime(float seconds) {
    if (seconds > 0) fixedDeltaTime_ = seconds;
}

}  // namespace engine
