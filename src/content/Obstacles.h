#pragma once
// The obstacle templates the level driver places midway between the archers, in the order
// of the obstacle kinds (kind k at index k - 1):
//   LUOICUA   a spinning saw blade riding a vertical track (Saw, CollideSawCheck)
//   THANHGO   a wooden bar hanging from a rope on a hinge: a hit makes it swing
//   XICH      a chain of hinged iron links holding an iron weight
//   LUOICUA2  two spinning blades on two tracks, moving in opposition (Saw2)
// Every body is on the default layer, so arrows of both sides, ragdolls and anything else
// the collision matrix lets touch the default layer hit them.

#include <vector>

namespace engine {
struct Template;
}  // namespace engine

namespace content {

// Sorting order of the obstacles: over the ramps, under the archers and their arrows.
inline constexpr int kObstacleOrder = 12;

const engine::Template& sawTemplate();
const engine::Template& woodenBarTemplate();
const engine::Template& chainTemplate();
const engine::Template& twinSawTemplate();
// The four above, in kind order.
std::vector<const engine::Template*> obstacleTemplates();

}  // namespace content
