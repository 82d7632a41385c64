/*
 * Free functions that keep nothing between calls: scene questions are answered from the object
 * tree as it stands at that moment, and the turns are plain arithmetic on their arguments.
 */
#include "bot/ScreenReading.h"

#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace bot {

bool isUp(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

engine::GameObject* findActiveButton(engine::GameObject& root, const char* name) {
    // An inactive object ends the search of its whole branch.
    if (!root.activeInHierarchy()) return nullptr;
    // Parents are tested before their children, depth first, so of two matches the earlier in that
    // order wins.
    if (root.name() == name && root.getComponent<engine::Button>()) return &root;
    for (size_t i = 0; i < root.childCount(); ++i) {
        if (engine::GameObject* c = root.child(i)) {
            if (engine::GameObject* f = findActiveButton(*c, name)) return f;
        }
    }
    return nullptr;
}

engine::Vec3 colliderCentre(const engine::GameObject& part) {
    engine::Vec2 offset{};
    // With both colliders present the box decides.
    if (const auto* box = part.getComponent<engine::BoxCollider>()) {
        offset = box->offset();
    } else if (const auto* circle = part.getComponent<engine::CircleCollider>()) {
        offset = circle->offset();
    }
    return part.transformPoint({offset.x, offset.y, 0});
}

engine::Vec2 rotated(engine::Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Takes off whole turns: 3.5 pi becomes 1.5 pi, then -0.5 pi.
float wrapRadians(float a) {
    while (a > engine::kPi) a -= 2 * engine::kPi;
    while (a < -engine::kPi) a += 2 * engine::kPi;
    return a;
}

}  // namespace bot
