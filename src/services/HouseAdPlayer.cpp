/*
 * Plays one house video at a time and shows or hides the banner strip. playVideo stores the
 * handler, ducks the music and raises the panel; onUpdate then advances the clock and redraws
 * through animate until the time runs out or a skip ends it. Every ending goes through close,
 * which puts the panel and the music back before it reports the result. Work queued with later
 * runs first in an update, even when no video is up.
 */
#include "services/HouseAdPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/SoundManager.h"

namespace {

// Seconds an arrow takes to fly into the target, and where it flies (canvas units, on the
// ad's card: from the left edge to the target's rim).
constexpr float kArrowCrossing = 1.25f;
constexpr float kArrowFrom = -300;
constexpr float kArrowTo = 150;

engine::AudioSource* music() {
    return SoundManager::instance ? SoundManager::instance->musicChannel() : nullptr;
}

}  // namespace

void HouseAdPlayer::onCreate() {
    instance = this;
    if (panelVideo) panelVideo->setActive(false);
    if (bannerStrip) bannerStrip->setActive(false);
}

void HouseAdPlayer::onDestroy() {
    if (instance == this) instance = nullptr;
}

bool HouseAdPlayer::playVideo(std::function<void(VideoResult)> done) {
    if (playing_) return false;
    playing_ = true;
    elapsed_ = 0;
    done_ = std::move(done);
    if (engine::AudioSource* m = music()) {
        // Kept for close to restore: a volume of 0.8 plays at 0.2 while duckTo is 0.25.
        musicBefore_ = m->volume();
        m->setVolume(musicBefore_ * duckTo);
    }
    if (panelVideo) panelVideo->setActive(true);
    // Draws the first frame now, so the panel does not open with the previous video's countdown
    // and progress.
    animate();
    return true;
}

void HouseAdPlayer::clickSkip() {
    if (playing_ && elapsed_ >= skipAfter) close(VideoResult::Skipped);
}

void HouseAdPlayer::close(VideoResult result) {
    if (!playing_) return;
    // Cleared before the handler runs, or a playVideo call made from it would be refused.
    playing_ = false;
    if (panelVideo) panelVideo->setActive(false);
    if (engine::AudioSource* m = music()) m->setVolume(musicBefore_);
    // Taken out first: the handler may start the next video.
    std::function<void(VideoResult)> done = std::move(done_);
    done_ = nullptr;
    if (done) done(result);
}

void HouseAdPlayer::later(std::function<void()> fn) {
    later_.push_back(std::move(fn));
}

void HouseAdPlayer::onUpdate() {
    if (!later_.empty()) {
        // The swap keeps the looped vector unchanged: a function that calls later again fills
        // later_ and runs in the next update.
        running_.swap(later_);
        for (auto& fn : running_) fn();
        running_.clear();
    }
    if (!playing_) return;
    elapsed_ += time().unscaledDeltaTime();
    if (elapsed_ >= videoSeconds) {
        close(VideoResult::Finished);
        return;
    }
    if (mode == AdsMode::Skipped && elapsed_ >= skipAfter) {
        close(VideoResult::Skipped);
        return;
    }
    animate();
}

void HouseAdPlayer::animate() {
    const float left = std::max(0.0f, videoSeconds - elapsed_);
    // Rounded up: 4.2 s into a 5 s video leaves 0.8 s, shown as 1.
    if (textCountdown) textCountdown->setText(std::to_string(static_cast<int>(std::ceil(left))));
    if (btnSkip) btnSkip->setActive(elapsed_ >= skipAfter);
    if (imgProgress) imgProgress->fillAmount = videoSeconds > 0 ? elapsed_ / videoSeconds : 1;
    // Goes from 0 towards 1 on each crossing. At 1.5 s the remainder is 0.25, the phase 0.2, and
    // the arrow's x is -300 + 450 * 0.2 = -210.
    const float phase = std::fmod(elapsed_, kArrowCrossing) / kArrowCrossing;
    if (flyingArrow) {
        const engine::Vec3 p = flyingArrow->localPosition();
        flyingArrow->setLocalPosition({kArrowFrom + (kArrowTo - kArrowFrom) * phase, p.y, p.z});
    }
    if (bowArt) {
        // Drawn back while the arrow is away, released as it comes round again.
        const float pull = std::sin(phase * 3.14159265f);
        bowArt->setLocalScale({1 - 0.08f * pull, 1 + 0.04f * pull, 1});
    }
}

void HouseAdPlayer::showBanner() {
    if (bannerStrip) bannerStrip->setActive(true);
}

void HouseAdPlayer::hideBanner() {
    if (bannerStrip) bannerStrip->setActive(false);
}

bool HouseAdPlayer::bannerShown() const {
    return bannerStrip && bannerStrip->activeSelf();
}

void HouseAdPlayer::dump(nlohmann::json& out) const {
    out["mode"] = adsModeName(mode);
    out["videoPlaying"] = playing_;
    out["videoElapsed"] = elapsed_;
    out["bannerShown"] = bannerShown();
}
