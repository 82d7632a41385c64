#pragma once
// Layer numbers by name. Layers tie scene content to physics: which layers collide is set
// in one place, the physics world's collision matrix.

#include <string_view>

namespace engine {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int Coin = 1;        // nocked and held arrows, coins
inline constexpr int Arrow = 2;       // the player's arrows in flight
inline constexpr int ArrowEnemy = 3;  // the enemy's arrows in flight
inline constexpr int Ramp = 4;        // retired ramps made solid
inline constexpr int UI = 5;
inline constexpr int PlayerBody = 6;  // the player archer's hittable parts
inline constexpr int EnemyBody = 7;   // an enemy archer's hittable parts
inline constexpr int Count = 8;
}  // namespace Layers

// The layer called `name`, or -1 when there is none.
int layerFromName(std::string_view name);
// The name of layer `layer` ("Default" for unknown numbers).
std::string_view layerName(int layer);

}  // namespace engine
