/*
 * Runs the rescue offer as one sequence on real time, so it counts while the game is paused. The
 * countdown ends in noThank; watchVideo stops it and leaves the outcome to callbackRewardAds. A
 * reward and a refusal both hide the panel and set the time scale to 1, while a failed or closed
 * video changes neither.
 */
#include "ui/RescurePlayer.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Weak.h"
#include "engine/ui/Text.h"
#include "player/ArcherMan.h"
#include "services/AdManager.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"

namespace {

constexpr float kStarStep = 0.15f;  // real seconds between two steps of the running light

}  // namespace

void RescurePlayer::onStart() {
    startSequence(coCountDown());
}

engine::Sequence RescurePlayer::coCountDown() {
    float starTimer = 0;
    int lastWhole = static_cast<int>(time_);
    for (;;) {
        // The label already reads 0 while less than a second is left; this wait holds it there one
        // second longer.
        if (time_ <= 0) {
            co_await engine::waitRealSeconds(1);
            noThank();
            co_return;
        }
        if (textTime) textTime->setText(std::to_string(static_cast<int>(time_)));
        const float dt = time().unscaledDeltaTime();
        time_ -= dt;
        // The cast drops the fraction, so a tick sounds whenever the whole number falls. The first
        // comes at once, as 9 becomes 8.98 and the whole number 8.
        if (lastWhole - static_cast<int>(time_) > 0) {
            if (SoundManager::instance) SoundManager::instance->playTick();
            lastWhole = static_cast<int>(time_);
        }
        starTimer += dt;
        if (starTimer > kStarStep) {
            starTimer = 0;
            ++count;
            if (count >= static_cast<int>(arrStar.size())) count = 0;
            lightStar(count);
        }
        co_await engine::waitRealSeconds(dt);
    }
}

void RescurePlayer::lightStar(int index) {
    for (size_t i = 0; i < arrStar.size(); ++i) {
        // Only the lit child is switched, so the unlit star stays visible; empty entries and stars
        // without a child are skipped.
        engine::GameObject* lit = arrStar[i] ? arrStar[i]->child(0) : nullptr;
        if (lit) lit->setActive(static_cast<int>(i) == index);
    }
}

void RescurePlayer::watchVideo() {
    stopAllSequences();  // the countdown freezes; the offer stays up and the game paused
    AdManager* ads = AdManager::Instance;
    // With no ad service the press is answered at once as a failed load, so the player still gets
    // the message box.
    if (!ads) {
        callbackRewardAds(ResultAds::AdsFailedToLoad);
        return;
    }
    // A Weak: the callback outlives this panel (it is never cleared).
    ads->setCallBackRewardAds([self = engine::Weak<RescurePlayer>(this)](ResultAds r) {
        if (RescurePlayer* rp = self.get()) rp->callbackRewardAds(r);
    });
    ads->showRewardAds();
}

void RescurePlayer::callbackRewardAds(ResultAds resultAds) {
    switch (resultAds) {
        case ResultAds::AdsFailedToLoad:
        case ResultAds::AdsClosed:
            // No revival; the offer stays up (its countdown frozen) and the box says why.
            if (CanvasScript::instance) CanvasScript::instance->showMessageBox();
            break;
        case ResultAds::AdsRewarded:
            if (ArcherMan::instance) ArcherMan::instance->continueMyMan();
            gameObject().setActive(false);
            time().setTimeScale(1);
            break;
        default:
            break;
    }
}

void RescurePlayer::noThank() {
    time().setTimeScale(1);
    gameObject().setActive(false);
    if (CanvasScript::instance) CanvasScript::instance->showGameOver();
}

void RescurePlayer::dump(nlohmann::json& out) const {
    out["time"] = time_;
    out["count"] = count;
}
