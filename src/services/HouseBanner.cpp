/*
 * Forwards banner calls to the shared player; once that is gone they do nothing and isShown is
 * false.
 */
#include "services/HouseBanner.h"

#include "services/HouseAdPlayer.h"

void HouseBanner::showAtTop() {
    if (HouseAdPlayer* p = player_.get()) p->showBanner();
}

void HouseBanner::hide() {
    if (HouseAdPlayer* p = player_.get()) p->hideBanner();
}

bool HouseBanner::isShown() const {
    const HouseAdPlayer* p = player_.get();
    return p && p->bannerShown();
}
