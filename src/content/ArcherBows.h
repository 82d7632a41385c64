#pragma once
// The twelve bows ("bow_01".."bow_12": grip at the origin, +x toward the target, tips at
// kBowTopTip / kBowBottomTip) and the twelve arrows ("arrow_01"..: from the nock, the
// pivot, along +x) of the bow asset.

namespace engine {
class Graphics;
}

namespace content::archer {

void drawBowsAndArrows(engine::Graphics& g);

}  // namespace content::archer
