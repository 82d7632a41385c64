#pragma once
// The game's layers and which of them touch. The runtime is made with table() (see
// game::runtimeConfig), so the physics world starts from this matrix and the scene dump
// writes these names.

#include "engine/LayerTable.h"

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int Coin = 1;        // nocked and held arrows, coins
inline constexpr int Arrow = 2;       // the player's arrows in flight
inline constexpr int ArrowEnemy = 3;  // the enemy's arrows in flight
inline constexpr int Ramp = 4;        // retired ramps made solid
inline constexpr int UI = 5;
inline constexpr int PlayerBody = 6;  // the player archer's hittable parts
inline constexpr int EnemyBody = 7;   // an enemy archer's hittable parts
inline constexpr int Bow = 8;         // an enemy's bow, which the player's arrows fly through
inline constexpr int Count = 9;

// The names above and the collision matrix:
//   Default     archers' parts and shields, obstacles, ragdolls, live ramps
//   Ramp        retired ramps made solid (and ramps in general)
//   Arrow       the player's arrows in flight: hit Default and Ramp
//   ArrowEnemy  the enemy's arrows in flight: hit Default and Ramp
//   Coin        nocked and held arrows, coins: only Ramp, so a held arrow touches
//               nothing of either archer and coins bounce on the solid ramps
//   PlayerBody, EnemyBody  each archer's parts, hit only by the other side's arrows in
//               flight, so an arm lying along its own arrow's line never catches it
//   Bow         an enemy's bow: touches nothing, so the bow it holds out in front of its
//               head and body never stops a shot at them
// Arrows never hit arrows, in flight or held; UI touches nothing.
[[nodiscard]] engine::LayerTable table();
}  // namespace Layers
