#pragma once
// What the automatic players read off the scene as a player reads the screen (whether a
// panel is up, where a button is, where a body part sits), and the turns of a drag they
// steer with. Shared by the campaign's player and the two-player duel's.

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace bot {

// Whether `o` is there and shown.
[[nodiscard]] bool isUp(const engine::GameObject* o);
// The first active button called `name` in the tree under `root` (a picture of the same
// name is passed over), or nullptr.
[[nodiscard]] engine::GameObject* findActiveButton(engine::GameObject& root, const char* name);
// The world centre of the collider on `part`, or its position without one.
[[nodiscard]] engine::Vec3 colliderCentre(const engine::GameObject& part);
// `v` turned by `radians`.
[[nodiscard]] engine::Vec2 rotated(engine::Vec2 v, float radians);
// `a` in (-pi, pi].
[[nodiscard]] float wrapRadians(float a);

}  // namespace bot
