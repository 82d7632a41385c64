#pragma once
// Pointer input. Mouse and touch both arrive as pointer events in screen pixels with the
// origin at the bottom-left and +y up.

#include <cstdint>

#include "engine/Math.h"

namespace engine {

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int64_t pointerId = 0;  // the finger, or 0 for the mouse
    Vec2 position;          // screen pixels, bottom-left origin
};

}  // namespace engine
