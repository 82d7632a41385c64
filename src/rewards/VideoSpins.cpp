/*
 * Limits the wheel's video spins by keeping a used count and its day in the store. The button, the
 * per-frame day check and the video's outcome all go through spinsLeft, which renews the count on
 * a later day before answering. A spin is counted only when the reward arrives, and the wheel is
 * started after that.
 */
#include "rewards/VideoSpins.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Calendar.h"
#include "engine/DateFormat.h"
#include "engine/Runtime.h"
#include "engine/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/DelayEnableSpin.h"
#include "rewards/SpinLucky.h"
#include "services/AdManager.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"

namespace {

// Whole days make dates comparable across months and years; the time of day is ignored.
int64_t dayNumber(const engine::DateTime& t) {
    return engine::daysFromCivil(t.year, t.month, t.day);
}

}  // namespace

std::string VideoSpins::spinsText(int left, int perDay) {
    if (left <= 0) return "NO SPINS LEFT - BACK TOMORROW!";
    return std::to_string(left) + " OF " + std::to_string(perDay) + " SPINS LEFT TODAY";
}

int VideoSpins::spinsLeft() {
    engine::Store& store = runtime().store();
    const int64_t today = dayNumber(runtime().clock().now());
    const int64_t saved = dayNumber(Progress::readDate(store, Progress::videoSpinDay));
    // A later day gives the spins back; the same day, or a clock set back, keeps the count.
    if (today > saved) {
        store.setInt(Progress::videoSpins.name, 0);
        store.setString(
            Progress::videoSpinDay.name,
            engine::formatDateTime(engine::civilFromDays(today), Progress::kDatePattern));
        store.save();
    }
    // Set to the clock's day even when the saved day is later; otherwise onUpdate would refresh on
    // every frame after the clock is set back.
    shownDay_ = today;
    // If spinsPerDay is lowered to 3 after 4 spins were used, this gives 0, not -1.
    return std::max(spinsPerDay - Progress::read(store, Progress::videoSpins), 0);
}

void VideoSpins::refresh() {
    const int left = spinsLeft();
    if (textSpinsLeft) textSpinsLeft->setText(spinsText(left, spinsPerDay));
    if (btnVideo) btnVideo->setInteractable(left > 0);
}

void VideoSpins::onEnable() {
    refresh();
}

void VideoSpins::onUpdate() {
    // The day may turn while the screen is up.
    if (dayNumber(runtime().clock().now()) != shownDay_) refresh();
}

void VideoSpins::clickWatchVideo() {
    // A spin in progress blocks the request, so a reward cannot restart a moving wheel.
    if (spinLucky && !spinLucky->isDoneRotate) return;
    if (spinsLeft() <= 0) {
        // The button was still pressable, so the label and button are brought up to date.
        refresh();
        return;
    }
    AdManager* ads = AdManager::Instance;
    if (!ads) {
        // Takes the same path as a failed video, so the player gets the message box.
        callbackRewardAds(ResultAds::AdsFailedToLoad);
        return;
    }
    // The outcome may come after this screen is destroyed; the weak handle then yields null and
    // the result is dropped.
    const engine::Weak<VideoSpins> self(this);
    ads->setCallBackRewardAds([self](ResultAds result) {
        if (VideoSpins* s = self.get()) s->callbackRewardAds(result);
    });
    ads->showAdsReward();
}

void VideoSpins::callbackRewardAds(ResultAds result) {
    if (result == ResultAds::AdsRewarded) {
        // Also renews the day: a video begun before midnight and paid after it counts against the
        // new day.
        if (spinsLeft() <= 0) return;  // the day's spins went while the video played
        engine::Store& store = runtime().store();
        Progress::write(store, Progress::videoSpins,
                        Progress::read(store, Progress::videoSpins) + 1);
        // Runs after the write so that the label shows the reduced number.
        refresh();
        if (spinner) spinner->showSpinCircle();
    } else if (result == ResultAds::AdsFailedToLoad || result == ResultAds::AdsClosed) {
        // No spin used; the box says why.
        if (CanvasScript::instance) CanvasScript::instance->showMessageBox();
    }
}

void VideoSpins::dump(nlohmann::json& out) const {
    out["spinsPerDay"] = spinsPerDay;
    out["shownDay"] = shownDay_;
}
