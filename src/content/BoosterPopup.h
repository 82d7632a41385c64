#pragma once
// The booster purchase popup of the play scene (panelPopupBooster): the booster's picture,
// the quantity with minus and plus, the price and the buy button, and the free-coin video
// with its countdown. Laid out on the 720 x 1280 canvas; prices from the settings file.

namespace engine {
class GameObject;
}

class CanvasScript;

namespace content {

// Adds panelPopupBooster to the canvas `root`, hidden, and gives it to `cs`.
void buildBoosterPopup(engine::GameObject& root, CanvasScript& cs);

}  // namespace content
