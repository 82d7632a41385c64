/*
 * Closing only deactivates the panel's object, which stays available to be shown again.
 */
#include "ui/DialogBox.h"

#include "engine/GameObject.h"

void DialogBox::clickClose() {
    gameObject().setActive(false);
}
