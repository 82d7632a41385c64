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
    return (engine::dayOfWeek(t) + 6) % kDays;
}

void DailyGift::resetAllGift() {
    engine::Store& store = runtime().store();
    for (int i = 0; i < kDays; ++i) store.setInt(Progress::claimKeyName(i), 0);
    store.save();
}

void DailyGift::setGift(int index) {
    engine::Store& store = runtime().store();
    for (int i = 0; i < kDays; ++i) store.setInt(Progress::claimKeyName(i), i == index ? 0 : 1);
    store.save();
}

void DailyGift::onStart() {
    engine::Store& store = runtime().store();
    // Only the game writes this key; a value it cannot read counts as never renewed.
    lastDT = Progress::readDate(store, Progress::dateTime);
    const engine::DateTime now = runtime().clock().now();
    // A week anchored after today (the clock was put back) counts as begun today: it
    // renews a week from now, not when the clock reaches the saved date.
    if (lastDT > now) {
        lastDT = engine::DateTime{now.year, now.month, now.day};
        Progress::write(store, Progress::dateTime,
                        engine::formatDateTime(lastDT, Progress::kDatePattern));
    }
    // The step comes before the test: a stored Monday finds the Monday a week earlier.
    for (int i = 0; i < kDays; ++i) {
        lastDT = engine::addDays(lastDT, -1);
        if (engine::dayOfWeek(lastDT) == 1) break;
    }
    const int h = DaysBetween(lastDT, now);
    const int d = dayIndex(now);
    if (h >= kDays) {
        // A new week: its cleared claims and its anchor date are one change.
        const engine::Store::Batch week(store);
        if (Progress::read(store, Progress::firstTime) != 0) {
            resetAllGift();
        } else {
            Progress::write(store, Progress::firstTime, 1);
            setGift(d);
        }
        Progress::write(store, Progress::dateTime,
                        engine::formatDateTime(now, Progress::kDatePattern));
    }

    if (!listDayOfWeek) return;
    for (size_t i = 0; i < listDayOfWeek->childCount(); ++i) {
        engine::GameObject* card = listDayOfWeek->child(i);
        const int day = static_cast<int>(i);
        if (engine::GameObject* reached = card->child(2)) reached->setActive(day <= d);
        if (engine::Text* amount = amountLabel(card); amount && i < valueCoins.size()) {
            amount->setText(std::to_string(valueCoins[i]));
        }
        const bool claimed = Progress::readClaim(store, day) != 0;
        if (engine::GameObject* tick = tickOf(card))
            tick->setActive(Progress::readClaim(store, day) == 1);
        engine::Button* button = buttonOf(card);
        if (button) button->onClick.clear();
        if (claimed) {
            if (engine::Text* label = buttonLabel(card)) label->setText("Done");
        } else if (button && i < valueCoins.size()) {
            const engine::Weak<DailyGift> self(this);
            button->onClick.connect([self, day] {
                if (DailyGift* gift = self.get()) gift->claim(day);
            });
        }
    }
}

void DailyGift::claim(int day) {
    // The claim and the coins it pays are one change: a kill between them loses neither.
    const engine::Store::Batch claimAndCoins(runtime().store());
    Progress::writeClaim(runtime().store(), day, 1);
    engine::GameObject* card =
        listDayOfWeek ? listDayOfWeek->child(static_cast<size_t>(day)) : nullptr;
    if (engine::GameObject* tick = tickOf(card)) tick->setActive(true);
    const int amount = valueCoins[static_cast<size_t>(day)];
    if (CanvasScript* cs = CanvasScript::instance) {
        cs->showToastCoin(amount);
        // The toast announces coins won: they go to the balance as it shows.
        cs->updateTextCoins(amount);
    }
    if (engine::Button* button = buttonOf(card)) button->onClick.clear();
    if (engine::Text* label = buttonLabel(card)) label->setText("Done");
}

void DailyGift::dump(nlohmann::json& out) const {
    out["valueCoins"] = valueCoins;
    out["lastDT"] = engine::formatDateTime(lastDT, Progress::kDatePattern);
}
