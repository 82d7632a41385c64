#pragma once
// The menus of the play scene: the home screen's menu buttons, the pause button of the
// play HUD, the settings panel with its two volume sliders, the quit dialog and the back
// dialog (the pause menu). Laid out on the 720 x 1280 canvas; CanvasScript holds the
// references.

#include "engine/ui/UiRect.h"

namespace engine {
class GameObject;
}

class CanvasScript;

namespace content {

// The home screen's menu buttons go on `cs.taptoplay`, the pause button on
// `cs.panelGamePlay`; the panels are added to the canvas `root`, over what is there.
void buildMenus(engine::GameObject& root, CanvasScript& cs);

// The home screen's room for the one wide button ("2 PLAYERS"), in canvas units: the
// bottom centre, under "TAP TO PLAY" and between the hand and the left edge's column.
inline constexpr engine::UiBounds kHomeSpareSlot{{-170, -626}, {170, -526}};

}  // namespace content
