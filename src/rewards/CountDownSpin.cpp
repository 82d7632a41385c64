/*
 * Runs the free spin's cooldown from the saved time of the last spin, measured by the universal
 * clock and not by frame time, so it goes on while the screen is hidden or the app closed.
 * onEnable restores the state from the store, clickSpin starts the wheel and the cooldown, and
 * onUpdate redraws the countdown until it runs out. Both the timer and a rewarded video finish
 * through endCooldown. `spined` and lastTime are kept in step with their stored copies, and the
 * click handlers do nothing while the wheel turns.
 */
#include "rewards/CountDownSpin.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/DateFormat.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Weak.h"
#include "engine/ui/Text.h"
#include "rewards/SpinLucky.h"
#include "services/AdManager.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"

namespace {

constexpr int kCooldown = 600;  // seconds

void setActive(engine::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

std::string twoDigits(int v, bool pad) {
    return (pad ? "0" : "") + std::to_string(v);
}

}  // namespace

std::string CountDownSpin::formatCountDown(int r) {
    // 3661 seconds give 1 hour with 61 left, then 1 minute and 1 second: "01:01:01". The padding
    // tests r < 36000 and rest < 600 mean hours and minutes below 10.
    const int hours = r / 3600;
    const int rest = r - 3600 * hours;
    const int minutes = rest / 60;
    const int seconds = rest - 60 * minutes;
    return twoDigits(hours, r < 36000) + ":" + twoDigits(minutes, rest < 600) + ":" +
           twoDigits(seconds, seconds < 10);
}

bool CountDownSpin::wheelTurning() const {
    // With no wheel attached nothing counts as turning, so the buttons stay usable.
    return spinLucky && !spinLucky->isDoneRotate;
}

int CountDownSpin::secondsSinceSpin() const {
    return Progress::secondsSince(lastTime, runtime().clock().utcNow());
}

void CountDownSpin::onEnable() {
    timeCircleForNewSpin = kCooldown;
    spined = Progress::read(runtime().store(), Progress::spined) != 0;
    if (spined) {
        // Only the game writes this key; a value it cannot read counts as a spin long ago.
        lastTime =
            Progress::readUtcTime(runtime().store(), Progress::lastTimeSpin, runtime().clock());
        settleFutureSpin();
        // Exactly 600 seconds still counts as cooling down, matching the strict comparison in
        // onUpdate; the spin returns at 601.
        if (secondsSinceSpin() <= timeCircleForNewSpin) {
            setActive(btnSpin, false);
            if (textCountDown) textCountDown->gameObject().setActive(true);
            return;
        }
        // The cooldown ran out while the screen was away, so the flag is cleared here and in the
        // store before the spin is offered.
        spined = false;
        Progress::write(runtime().store(), Progress::spined, 0);
    }
    showSpinAvailable();
}

void CountDownSpin::showSpinAvailable() {
    setActive(hand, true);
    setActive(btnSpin, true);
    if (textCountDown) textCountDown->gameObject().setActive(false);
}

void CountDownSpin::endCooldown() {
    spined = false;
    Progress::write(runtime().store(), Progress::spined, 0);
    showSpinAvailable();
}

void CountDownSpin::settleFutureSpin() {
    // Goes on to save only when lastTime was actually moved, so the calls from onUpdate do not
    // write the store every frame.
    if (!Progress::settleFuture(lastTime, runtime().clock().utcNow())) return;
    Progress::setUtcTime(runtime().store(), Progress::lastTimeSpin, lastTime);
    runtime().store().save();
}

void CountDownSpin::onUpdate() {
    if (!spined) return;
    settleFutureSpin();
    const int s = secondsSinceSpin();
    // At 1 second since the spin r is 599, shown as "00:09:59".
    const int r = timeCircleForNewSpin - s;
    if (textCountDown) textCountDown->setText(formatCountDown(r));
    if (s > timeCircleForNewSpin) endCooldown();
}

void CountDownSpin::clickSpin() {
    // A click during a turn would otherwise start the wheel again and restart the cooldown.
    if (wheelTurning()) return;
    setActive(hand, false);
    if (spinLucky) {
        // The wheel holds this callback, which may outlive the screen; the weak handle makes it do
        // nothing then.
        const engine::Weak<CountDownSpin> self(this);
        spinLucky->startRotate([self] {
            CountDownSpin* screen = self.get();
            if (!screen) return;
            setActive(screen->btnSpin, false);
            if (screen->textCountDown) screen->textCountDown->gameObject().setActive(true);
            screen->spined = true;
        });
    }
    // The cooldown is recorded at once and does not wait for the wheel's callback, so leaving the
    // app during the turn does not give the free spin back.
    spined = true;
    engine::Store& store = runtime().store();
    store.setInt(Progress::spined.name, 1);
    lastTime = runtime().clock().utcNow();
    Progress::setUtcTime(store, Progress::lastTimeSpin, lastTime);
    // One save after both writes, so the flag is not saved ahead of its time.
    store.save();
}

void CountDownSpin::clickWatchAds() {
    if (wheelTurning()) return;
    AdManager* ads = AdManager::Instance;
    if (!ads) return;
    const engine::Weak<CountDownSpin> self(this);
    ads->setCallBackRewardAds([self](ResultAds result) {
        if (CountDownSpin* screen = self.get()) screen->callbackRewardAds(result);
    });
    ads->showAdsReward();
}

void CountDownSpin::callbackRewardAds(ResultAds result) {
    if (result == ResultAds::AdsFailedToLoad || result == ResultAds::AdsClosed) {
        // The cooldown keeps running; the box says why.
        if (CanvasScript::instance) CanvasScript::instance->showMessageBox();
    } else if (result == ResultAds::AdsRewarded) {
        // The reward clears the flag and offers the spin at once, whatever time was left.
        endCooldown();
    }
}

void CountDownSpin::clickBack() {
    // The screen cannot be closed by this button until the wheel has stopped.
    if (wheelTurning()) return;
    gameObject().setActive(false);
}

void CountDownSpin::dump(nlohmann::json& out) const {
    out["spined"] = spined;
    out["timeCircleForNewSpin"] = timeCircleForNewSpin;
    out["lastTime"] = engine::formatDateTime(lastTime, Progress::kTimePattern);
}
