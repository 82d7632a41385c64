#pragma once
// The reward screens of the play scene: the daily gift (seven day cards), the lucky wheel
// (a spin for a rewarded video) and the daily free spin (one free spin, then a cooldown).
// Laid out on the 720 x 1280 canvas; CanvasScript holds the panels.

namespace engine {
class GameObject;
}

class CanvasScript;

namespace content {

// Adds panelDailyGift, panelSpin and panelSpindaily to the canvas `root`, hidden.
void buildRewardScreens(engine::GameObject& root, CanvasScript& cs);

}  // namespace content
