/*
 * Builds the layer table: names first, then a cleared matrix in which the touching pairs are
 * switched on one by one. A pair without a line here stays off.
 */
#include "data/Layers.h"

#include <array>
#include <string_view>

namespace Layers {

engine::LayerTable table() {
    // The position is the layer number, so entry 3 must be the name of ArrowEnemy. Keep the order
    // of the constants.
    static constexpr std::array<std::string_view, Count> kNames = {
        "Default", "Coin", "Arrow", "ArrowEnemy", "Ramp", "UI", "PlayerBody", "EnemyBody", "Bow"};
    engine::LayerTable t;
    for (int i = 0; i < Count; ++i) t.setName(i, kNames[static_cast<size_t>(i)]);
    t.clearMatrix();
    t.setCollide(Default, Default, true);
    t.setCollide(Default, Ramp, true);
    t.setCollide(Ramp, Ramp, true);
    t.setCollide(Arrow, Default, true);
    t.setCollide(Arrow, Ramp, true);
    t.setCollide(ArrowEnemy, Default, true);
    t.setCollide(ArrowEnemy, Ramp, true);
    t.setCollide(Coin, Ramp, true);
    t.setCollide(PlayerBody, ArrowEnemy, true);
    t.setCollide(EnemyBody, Arrow, true);
    return t;
}

}  // namespace Layers
