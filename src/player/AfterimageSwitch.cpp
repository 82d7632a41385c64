/*
 * Copies the archer's isMoving flag to the effect, calling setEnabled only when they differ.
 */
#include "player/AfterimageSwitch.h"

#include "player/ArcherMan.h"
#include "player/EffectShaddow.h"

void AfterimageSwitch::onUpdate() {
    if (!effect) return;
    const bool moving = ArcherMan::instance && ArcherMan::instance->isMoving;
    if (effect->enabled() != moving) effect->setEnabled(moving);
}
