/*
 * Deactivates the panel's own object; setActive(true) can show it again.
 */
#include "ui/PanelTutorial.h"

#include "engine/GameObject.h"

void PanelTutorial::hidePanel() {
    gameObject().setActive(false);
}
