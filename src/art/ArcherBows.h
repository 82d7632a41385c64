#pragma once
// The twelve bows ("bow_01".."bow_12": grip at the origin, +x toward the target, tips at
// kBowTopTip / kBowBottomTip) and the twelve arrows ("arrow_01"..: from the nock, the
// pivot, along +x) of the bow asset.

#include <string>
#include <string_view>

namespace engine {
class Graphics;
}

namespace content::archer {

void drawBowsAndArrows(engine::Graphics& g);

// Whether a bow or an arrow picture of that name is drawn ("bow_01".., "arrow_01"..).
[[nodiscard]] bool isBowPicture(std::string_view name);
[[nodiscard]] bool isArrowPicture(std::string_view name);
// "bow_01..bow_12" and "arrow_01..arrow_12", for messages.
[[nodiscard]] std::string bowPictureRange();
[[nodiscard]] std::string arrowPictureRange();

}  // namespace content::archer
