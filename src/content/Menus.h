#pragma once
// The menus of the play scene: the home screen's menu buttons, the pause button of the
// play HUD, the settings panel with its two volume sliders, the quit dialog and the back
// dialog (the pause menu). Laid out on the 720 x 1280 canvas; CanvasScript holds the
// references.

namespace engine {
class GameObject;
}

class CanvasScript;

namespace content {

// The home screen's menu buttons go on `cs.taptoplay`, the pause button on
// `cs.panelGamePlay`; the panels are added to the canvas `root`, over what is there.
void buildMenus(engine::GameObject& root, CanvasScript& cs);

}  // namespace content
