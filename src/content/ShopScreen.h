#pragma once
// The bow shop of the play scene (panelShop, also opened by the upgrade button): the bow
// looked at drawn large with its ATK / DEF / HP bars and upgrade counter, and the twelve
// bow cards in a grid with their price, video count, owned and equipped marks. Laid out on
// the 720 x 1280 canvas.

namespace engine {
class GameObject;
}

class CanvasScript;

namespace content {

// The most bow cards the grid holds.
inline constexpr int kShopCards = 12;

// Adds the shop to the canvas `root`, hidden, and gives it to `cs` as panelShop and
// panelUpgrade.
void buildShop(engine::GameObject& root, CanvasScript& cs);

}  // namespace content
