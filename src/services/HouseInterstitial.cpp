/*
 * Plays the part of a network ad through two flags: load sets loading_, the player's next-frame
 * callback turns it into ready_ or a failure signal, and show uses ready_ up when a video starts.
 * Callbacks hold weak pointers, so a pending answer doesn't keep the ad alive.
 */
#include "services/HouseInterstitial.h"

#include "services/HouseAdPlayer.h"

void HouseInterstitial::load(AdType /*type*/) {
    HouseAdPlayer* player = player_.get();
    if (!player || loading_ || ready_) return;
    if (player->mode == AdsMode::Failed || player->mode == AdsMode::None) {
        // No ad will come: said on the next frame, as a network answers, once however
        // often it was asked meanwhile.
        loading_ = true;
        player->later([self = weak_from_this()] {
            auto s = self.lock();
            if (!s) return;
            s->loading_ = false;
            s->onFailedToLoad.emit();
        });
        return;
    }
    loading_ = true;
    player->later([self = weak_from_this()] {
        auto s = self.lock();
        if (!s) return;
        // Both flags are settled before the signal, because AdManager's handler calls show from
        // inside it and show does nothing unless ready_ is set.
        s->loading_ = false;
        s->ready_ = true;
        s->onLoaded.emit();
    });
}

void HouseInterstitial::show() {
    HouseAdPlayer* player = player_.get();
    if (!player || !ready_) return;
    const bool started = player->playVideo([self = weak_from_this()](VideoResult r) {
        auto s = self.lock();
        if (!s) return;
        if (r == VideoResult::Finished) {
            s->onVideoCompleted.emit();
        } else {
            s->onVideoClosed.emit();
        }
    });
    // playVideo refuses while another video is up; the ad then stays ready for a later show.
    if (started) ready_ = false;
}
