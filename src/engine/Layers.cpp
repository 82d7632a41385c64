/*
 * Maps between layer numbers and fixed names by position in one table.
 */
#include "engine/Layers.h"

#include <array>

namespace engine {
namespace {
// The order must follow the numbers in Layers; with too few names the last entries would be empty
// and match an empty search.
constexpr std::array<std::string_view, Layers::Count> kNames = {
    "Default", "Coin", "Arrow", "ArrowEnemy", "Ramp", "UI", "PlayerBody", "EnemyBody"};
}  // namespace

int layerFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string_view layerName(int layer) {
    if (layer < 0 || layer >= Layers::Count) return kNames[0];
    return kNames[static_cast<size_t>(layer)];
}

}  // namespace engine
