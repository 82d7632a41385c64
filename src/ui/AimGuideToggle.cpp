/*
 * Flips a stored 0 or 1 on each press and saves it at once. The caption is set by reading the
 * store back, after a press and on enable.
 */
#include "ui/AimGuideToggle.h"

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/ui/Text.h"
#include "services/Progress.h"

void AimGuideToggle::onEnable() {
    show();
}

void AimGuideToggle::toggle() {
    engine::Store& store = runtime().store();
    Progress::write(store, Progress::aimGuide, Progress::read(store, Progress::aimGuide) ? 0 : 1);
    store.save();
    show();
}

void AimGuideToggle::show() {
    if (caption)
        caption->setText(Progress::read(runtime().store(), Progress::aimGuide) ? "ALWAYS" : "AUTO");
}
