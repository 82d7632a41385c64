/*
 * Sells boosters for coins in a chosen quantity and offers free coins for a rewarded video, which
 * then has a cooldown. The popup stops game time while it is enabled, and its cooldown runs on the
 * universal clock, so it moves on regardless. setup chooses the booster and the callback that
 * delivers it, plus and minus change the quantity, and buy charges the coins and runs the
 * callback. The video's result finds the open popup through the shared `live` pointer, which
 * onEnable sets and onDisable clears, so the reward can be paid after the popup has closed.
 */
#include "rewards/PopupBuyBooster.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/DateFormat.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/CountDownSpin.h"
#include "services/AdManager.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"

namespace {

// These two overloads write a number or a text and pass over a label that is not set.
void show(engine::Text* label, long long number) {
    if (label) label->setText(std::to_string(number));
}

void show(engine::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

int PopupBuyBooster::unitPrice() const {
    // An index outside the price list costs 0, as does a negative price, so the labels can be
    // drawn before a booster is chosen.
    if (index < 0 || index >= static_cast<int>(price.size())) return 0;
    return std::max(price[static_cast<size_t>(index)], 0);
}

int PopupBuyBooster::maxValue() const {
    // A cost past the largest balance could never be paid, and would overflow on the way.
    const int unit = unitPrice();
    // With a largest balance of 1000 and a price of 300 this gives 3, a cost of 900. It is at
    // least 1, so a very dear booster still shows a quantity, and a free one is limited only by
    // kMaxCount.
    return unit > 0 ? std::max(Progress::kMaxCount / unit, 1) : Progress::kMaxCount;
}

void PopupBuyBooster::refreshLabels() {
    show(textValue, value);
    // Widened before multiplying, so the product is formed in long long.
    show(textPrice, static_cast<long long>(value) * unitPrice());
}

void PopupBuyBooster::setup(int boosterIndex, std::function<void(int)> purchase) {
    index = boosterIndex;
    act = std::move(purchase);
    // All the pictures go off first, so the booster shown before does not stay beside the new one.
    // An index with no picture leaves none showing.
    for (engine::GameObject* picture : img) {
        if (picture) picture->setActive(false);
    }
    if (index >= 0 && index < static_cast<int>(img.size()) && img[static_cast<size_t>(index)]) {
        img[static_cast<size_t>(index)]->setActive(true);
    }
    // Each setup starts again from one, so a quantity chosen for another booster is not carried
    // over.
    value = 1;
    refreshLabels();
}

void PopupBuyBooster::plus() {
    // Stops at the largest quantity whose cost fits the balance's range, which buy relies on when
    // it multiplies in int.
    value = std::min(value + 1, maxValue());
    refreshLabels();
}

void PopupBuyBooster::minus() {
    // The quantity does not go below one, so buy is not asked for nothing.
    value = std::max(value - 1, 1);
    refreshLabels();
}

void PopupBuyBooster::buy() {
    // Needed besides unitPrice: an unknown index costs 0 there, which would pass the balance check
    // below and run the callback.
    if (index < 0 || index >= static_cast<int>(price.size())) return;  // nothing is on sale
    const int cost = value * unitPrice();  // maxValue() keeps this within the balance's range
    CanvasScript* cs = CanvasScript::instance;
    // Too few coins end the purchase before anything is charged, and the popup stays open with its
    // quantity unchanged.
    if (Progress::readCoins(runtime().store()) < cost) {
        if (cs && cs->panelMessageBox) {
            cs->panelMessageBox->setActive(true);
            if (engine::GameObject* line = cs->panelMessageBox->child(0)) {
                if (auto* text = line->getComponent<engine::Text>()) text->setText(kNotEnoughCoins);
            }
        }
        return;
    }
    {
        // The coins paid and the boosters bought are one change.
        const engine::Store::Batch purchase(runtime().store());
        // The coins are taken by exactly one of the two routes: through the canvas when there is
        // one, else straight from the store.
        if (cs) {
            cs->updateTextCoins(-cost);
        } else {
            Progress::addCoins(runtime().store(), -cost);
        }
        // The callback receives the quantity and not the cost, and runs while the batch is open so
        // that its store writes belong to the same change.
        if (act) act(value);
    }
    gameObject().setActive(false);
    time().setTimeScale(1);
}

void PopupBuyBooster::setWatchInteractable(bool on) {
    if (btnWatchAds) btnWatchAds->setInteractable(on);
}

void PopupBuyBooster::watchvideo() {
    // Held while the video is asked for, so a second press cannot ask twice; the cooldown
    // itself starts only once the video has paid.
    setWatchInteractable(false);
    AdManager* ads = AdManager::Instance;
    if (!ads) {
        // Reported as a failed load, which gives the button back if no cooldown is running.
        callbackRewardAds(ResultAds::AdsFailedToLoad);
        return;
    }
    // The callback is bound to no popup; it looks up `live` when the result arrives.
    ads->setCallBackRewardAds(&PopupBuyBooster::callbackRewardAds);
    ads->showAdsReward();
}

void PopupBuyBooster::callbackRewardAds(ResultAds result) {
    CanvasScript* cs = CanvasScript::instance;
    PopupBuyBooster* popup = live;
    if (result == ResultAds::AdsRewarded) {
        // The runtime comes from the open popup or, if that has closed, from the canvas, so the
        // cooldown is still saved. With neither there is nothing to write to.
        engine::Runtime* rt = popup ? &popup->runtime() : (cs ? &cs->runtime() : nullptr);
        if (rt) {
            // Kept in universal time: a change of time zone does not move the cooldown.
            const engine::DateTime now = rt->clock().utcNow();
            engine::Store& store = rt->store();
            store.setInt(Progress::watched.name, 1);
            Progress::setUtcTime(store, Progress::lastTimeWatchAds, now);
            store.save();
            if (popup) {
                // Brings the open popup in line with the store, so that onUpdate starts the
                // countdown without a reopening.
                popup->watched = true;
                popup->lastTime = now;
                popup->setWatchInteractable(false);
            }
        }
        // The payment depends on the canvas and not on the popup.
        if (cs) {
            cs->updateTextCoins(kFreeCoins);
            cs->showToastCoin(kFreeCoins);
        }
        return;
    }
    // Other results change nothing. After a failed or closed video the button returns only if no
    // earlier cooldown is running.
    if (result != ResultAds::AdsFailedToLoad && result != ResultAds::AdsClosed) return;
    // Nothing paid: nothing spent either, and the box says why.
    if (popup && !popup->watched) popup->setWatchInteractable(true);
    if (cs) cs->showMessageBox();
}

void PopupBuyBooster::clickClose() {
    if (AdManager::Instance) AdManager::Instance->hideBanner();
    gameObject().setActive(false);
    time().setTimeScale(1);
}

int PopupBuyBooster::secondsSinceVideo() const {
    return Progress::secondsSince(lastTime, runtime().clock().utcNow());
}

void PopupBuyBooster::endCooldown() {
    watched = false;
    Progress::write(runtime().store(), Progress::watched, 0);
    setWatchInteractable(true);
    show(textCountDown, kInvitation);
}

void PopupBuyBooster::onEnable() {
    // Set before the rest so that a video result finds this popup from now on.
    live = this;
    time().setTimeScale(0);
    if (AdManager::Instance) AdManager::Instance->showBanner();
    watched = Progress::read(runtime().store(), Progress::watched) != 0;
    if (!watched) {
        setWatchInteractable(true);
        // No cooldown is running, so the saved time is not needed and is left unread.
        return;
    }
    lastTime =
        Progress::readUtcTime(runtime().store(), Progress::lastTimeWatchAds, runtime().clock());
    settleFutureVideo();
    // Strict, as in onUpdate: when the elapsed seconds equal the limit the cooldown still holds,
    // and the countdown reads "00:00:00".
    if (timeCircleForNewSpin < secondsSinceVideo()) {
        endCooldown();
    } else {
        setWatchInteractable(false);
    }
}

void PopupBuyBooster::settleFutureVideo() {
    // Saves only when the time was really moved, since onUpdate comes here every frame during a
    // cooldown.
    if (!Progress::settleFuture(lastTime, runtime().clock().utcNow())) return;
    Progress::setUtcTime(runtime().store(), Progress::lastTimeWatchAds, lastTime);
    runtime().store().save();
}

void PopupBuyBooster::onUpdate() {
    if (!watched) return;
    settleFutureVideo();
    const int elapsed = secondsSinceVideo();
    show(textCountDown, CountDownSpin::formatCountDown(timeCircleForNewSpin - elapsed));
    if (timeCircleForNewSpin < elapsed) endCooldown();
}

void PopupBuyBooster::onDestroy() {
    // Cleared only if it still points here, so that a popup enabled later keeps its own claim to
    // the results.
    if (live == this) live = nullptr;
}

void PopupBuyBooster::onDisable() {
    if (live == this) live = nullptr;
    // Repeated here because the popup can be hidden by something other than its own buttons, and
    // the game would then stay stopped.
    time().setTimeScale(1);
    if (AdManager::Instance) AdManager::Instance->hideBanner();
}

void PopupBuyBooster::dump(nlohmann::json& out) const {
    out["index"] = index;
    out["value"] = value;
    out["price"] = price;
    out["watched"] = watched;
    out["timeCircleForNewSpin"] = timeCircleForNewSpin;
    out["lastTime"] = engine::formatDateTime(lastTime, Progress::kTimePattern);
    out["hasAct"] = static_cast<bool>(act);
}
