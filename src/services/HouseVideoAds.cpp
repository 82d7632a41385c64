/*
 * Answers rewarded-video requests with the shared player's video and reports start and finish to a
 * single listener. The listener has to be set before initialize, which reports ready during the
 * call. A show before initialize is answered with a failure, as in the failed and none modes.
 */
#include "services/HouseVideoAds.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "services/HouseAdPlayer.h"

HouseVideoAds::HouseVideoAds(HouseAdPlayer& player, std::string placement)
    : player_(&player), placement_(std::move(placement)) {}

void HouseVideoAds::initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
    LOG_INFO("rewarded videos: the game's own house ads (game %s, test mode %s)", gameId.c_str(),
             testMode ? "on" : "off");
    if (listener_.onReady) listener_.onReady(placement_);
}

void HouseVideoAds::setListener(RewardedVideoListener listener) {
    listener_ = std::move(listener);
}

void HouseVideoAds::show() {
    HouseAdPlayer* player = player_.get();
    if (!player) return;
    if (player->mode == AdsMode::Failed || player->mode == AdsMode::None || !initialized_) {
        // Queued rather than called here, so show returns before the caller hears of the failure.
        player->later([self = weak_from_this()] {
            if (auto s = self.lock()) s->finish(VideoResult::Failed);
        });
        return;
    }
    // A request while a video is up is answered by the video already playing.
    const bool started = player->playVideo([self = weak_from_this()](VideoResult r) {
        if (auto s = self.lock()) s->finish(r);
    });
    if (!started) return;
    // Sent after playVideo has accepted the request; the finish comes from a later update or a
    // skip click.
    if (listener_.onStart) listener_.onStart(placement_);
}

void HouseVideoAds::finish(VideoResult result) {
    if (listener_.onFinish) listener_.onFinish(placement_, result);
}
