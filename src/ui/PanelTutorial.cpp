/*
 * Stops game time while the panel is enabled and sets it back to 1 on disable; holding_ limits
 * that to once per enable.
 */
#include "ui/PanelTutorial.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void PanelTutorial::hidePanel() {
    gameObject().setActive(false);
}

void PanelTutorial::onEnable() {
    holding_ = true;
    time().setTimeScale(0);
}

void PanelTutorial::onUpdate() {
    if (holding_ && time().timeScale() > 0) time().setTimeScale(0);
}

void PanelTutorial::onDisable() {
    if (!holding_) return;
    holding_ = false;
    time().setTimeScale(1);
}
