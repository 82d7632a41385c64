/*
 * Activates the wheel before starting the timed sequence, and looks up its SpinLucky after the
 * wait, doing nothing if none is found.
 */
#include "rewards/DelayEnableSpin.h"

#include "engine/GameObject.h"
#include "rewards/SpinLucky.h"

void DelayEnableSpin::showSpinCircle() {
    if (engine::GameObject* wheel = gameObject().child(0)) wheel->setActive(true);
    startSequence(coSpin());
}

engine::Sequence DelayEnableSpin::coSpin() {
    co_await engine::waitSeconds(1);
    if (SpinLucky* wheel = gameObject().getComponentInChildren<SpinLucky>()) {
        wheel->startRotate(nullptr);
    }
}
