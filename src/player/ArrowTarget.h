#pragma once
// On the root of an archer that the campaign's arrow rules do not know (the two-player
// duel's archers): an arrow that sticks in one of its parts reports the hit here, and the
// archer's own rules decide what it costs.

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

// One arrow's hit on an archer's part.
struct ArrowHit {
    engine::GameObject* part = nullptr;  // the part it stuck in
    engine::Vec2 relativeVelocity{};     // the arrow's velocity against the part
    int damage = 0;                      // what the arrow deals (head and fire included)
    bool head = false;
};

class ArrowTarget : public engine::Component {
  public:
    // Set by the archer's behaviour; runs once per arrow that hurts.
    std::function<void(const ArrowHit&)> onHit;

    void hit(const ArrowHit& h) {
        if (onHit) onHit(h);
    }
};
