/*
 * Ties the ad banner to this object's enabled state, doing nothing while no ad manager exists.
 */
#include "ui/EnableDisableBanner.h"

#include "services/AdManager.h"

void EnableDisableBanner::onEnable() {
    if (AdManager::Instance) AdManager::Instance->showBanner();
}

void EnableDisableBanner::onDisable() {
    if (AdManager::Instance) AdManager::Instance->hideBanner();
}
