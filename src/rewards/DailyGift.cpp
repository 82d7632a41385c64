/*
 * Works out which day of the gift week it is, renews the claims when a new week begins, and draws
 * and pays the day cards. onStart settles `today` and lastDT from the clock and the saved date,
 * then calls drawCard for each card. drawCard reads the claim from the store and connects a click
 * only on the card that can be claimed now; that click runs claim, which records the claim, pays
 * the coins and redraws the card. The store holds the claims, so a card's look always comes from
 * there.
 */
#include "rewards/DailyGift.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/Calendar.h"
#include "engine/DateFormat.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"

namespace {

constexpr int kDays = 7;

// The helpers from here to buttonLabel walk the card's layout and give null as soon as a part is
// absent, so drawCard can leave out that part and still draw the rest.
engine::GameObject* imageOf(engine::GameObject* card) {
    return card ? card->find("Image") : nullptr;
}

engine::Text* amountLabel(engine::GameObject* card) {
    engine::GameObject* image = imageOf(card);
    engine::GameObject* label = image ? image->child(1) : nullptr;
    return label ? label->getComponent<engine::Text>() : nullptr;
}

engine::GameObject* tickOf(engine::GameObject* card) {
    engine::GameObject* image = imageOf(card);
    return image ? image->child(2) : nullptr;
}

engine::Button* buttonOf(engine::GameObject* card) {
    engine::GameObject* b = card ? card->find("Button") : nullptr;
    return b ? b->getComponent<engine::Button>() : nullptr;
}

engine::Text* buttonLabel(engine::GameObject* card) {
    engine::GameObject* b = card ? card->find("Button") : nullptr;
    engine::GameObject* label = b ? b->child(0) : nullptr;
    return label ? label->getComponent<engine::Text>() : nullptr;
}

}  // namespace

int DailyGift::DaysBetween(const engine::DateTime& d1, const engine::DateTime& d2) {
    return static_cast<int>(engine::daysBetween(d1, d2));
}

int DailyGift::dayIndex(const engine::DateTime& t) {
    // Shifts a week that counts from Sunday as 0 to one that counts from Monday: Monday is (1 + 6)
    // % 7 = 0 and Sunday is (0 + 6) % 7 = 6.
    return (engine::dayOfWeek(t) + 6) % kDays;
}

void DailyGift::resetAllGift() {
    engine::Store& store = runtime().store();
    for (int i = 0; i < kDays; ++i) store.setInt(Progress::claimKeyName(i), 0);
    // One save after all seven writes.
    store.save();
}

void DailyGift::setGift(int index) {
    engine::Store& store = runtime().store();
    for (int i = 0; i < kDays; ++i) store.setInt(Progress::claimKeyName(i), i == index ? 0 : 1);
    store.save();
}

namespace {

int64_t dayNumber(const engine::DateTime& t) {
    // Leaves out the time of day, so differences between these numbers are whole calendar days.
    return engine::daysFromCivil(t.year, t.month, t.day);
}

// A saved day further ahead than this was left by a wrong clock, not by a player.
constexpr int64_t kClockAheadDays = 7;

}  // namespace

void DailyGift::onStart() {
    engine::Store& store = runtime().store();
    const engine::DateTime now = runtime().clock().now();
    // Only the game writes this key; a value it cannot read counts as a day long ago.
    const int64_t saved = dayNumber(Progress::readDate(store, Progress::dateTime));
    // On the first run the saved date means nothing yet, so it neither moves the day nor decides
    // the week.
    const bool fresh = Progress::read(store, Progress::firstTime) == 0;
    int64_t day = dayNumber(now);
    // A saved day 3 days ahead of the clock becomes the gift's day. One 8 days ahead is ignored:
    // the clock's day is used, and the saved date is overwritten below.
    if (!fresh && saved > day && saved - day <= kClockAheadDays) day = saved;
    // On a Thursday dayIndex is 3, so the Monday is three days back and `today` becomes 3.
    const int64_t monday = day - dayIndex(engine::civilFromDays(day));
    const int64_t savedMonday = saved - dayIndex(engine::civilFromDays(saved));
    {
        // A new week's cleared claims and its anchor date are one change.
        const engine::Store::Batch week(store);
        // Compares the Mondays and not the days elapsed, so opening on Sunday and again the next
        // day renews the week, while Monday to Sunday of one week does not.
        if (fresh || monday != savedMonday) {
            resetAllGift();
            if (fresh) Progress::write(store, Progress::firstTime, 1);
        }
        // A later day in the same week moves only the saved date; the claims stay.
        if (fresh || day != saved) {
            Progress::write(
                store, Progress::dateTime,
                engine::formatDateTime(engine::civilFromDays(day), Progress::kDatePattern));
        }
    }
    lastDT = engine::civilFromDays(monday);
    // Must be set before the cards are drawn, since drawCard compares each day with it.
    today = static_cast<int>(day - monday);

    if (!listDayOfWeek) return;
    for (size_t i = 0; i < listDayOfWeek->childCount(); ++i) drawCard(static_cast<int>(i));
}

void DailyGift::drawCard(int day) {
    engine::GameObject* card =
        listDayOfWeek ? listDayOfWeek->child(static_cast<size_t>(day)) : nullptr;
    if (!card) return;
    const engine::Store& store = runtime().store();
    const auto i = static_cast<size_t>(day);
    if (engine::GameObject* reached = card->child(2)) reached->setActive(day <= today);
    if (engine::Text* amount = amountLabel(card); amount && i < valueCoins.size()) {
        amount->setText(std::to_string(valueCoins[i]));
    }
    const bool claimed = Progress::readClaim(store, day) != 0;
    if (engine::GameObject* tick = tickOf(card)) tick->setActive(claimed);
    // The size check also protects claim, which uses the day as an index into valueCoins without
    // testing it again.
    const bool open = !claimed && day == today && i < valueCoins.size();
    engine::Button* button = buttonOf(card);
    if (button) {
        // Drops the listener of an earlier draw before a new one may be connected. Without this,
        // repeated draws would stack claims on one button, and a claimed card would keep its
        // listener.
        button->onClick.clear();
        button->setInteractable(open);
    }
    // Claimed is tested first, so a past day that was claimed says "Done" and not "MISSED".
    const char* says = claimed ? kDone : day < today ? kMissed : day > today ? kLocked : kClaim;
    if (engine::Text* label = buttonLabel(card)) label->setText(says);
    if (open && button) {
        // The button may outlive this screen; the weak handle then turns the click into nothing.
        const engine::Weak<DailyGift> self(this);
        button->onClick.connect([self, day] {
            if (DailyGift* gift = self.get()) gift->claim(day);
        });
    }
}

void DailyGift::claim(int day) {
    engine::Store& store = runtime().store();
    // Today's card only, and once: a second tap in the same frame finds it claimed.
    if (day != today || Progress::readClaim(store, day) != 0) return;
    // The claim and the coins it pays are one change: a kill between them loses neither.
    const engine::Store::Batch claimAndCoins(store);
    Progress::writeClaim(store, day, 1);
    // Wednesday is index 2 and pays 220 by default.
    const int amount = valueCoins[static_cast<size_t>(day)];
    if (CanvasScript* cs = CanvasScript::instance) {
        cs->showToastCoin(amount);
        // The toast announces coins won: they go to the balance as it shows.
        cs->updateTextCoins(amount);
    }
    // Redrawn after the claim is written, so the card now shows the tick, says "Done" and has its
    // button off.
    drawCard(day);
}

void DailyGift::dump(nlohmann::json& out) const {
    out["valueCoins"] = valueCoins;
    out["lastDT"] = engine::formatDateTime(lastDT, Progress::kDatePattern);
    out["today"] = today;
}
