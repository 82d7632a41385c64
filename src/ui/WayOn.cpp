/*
 * refresh reads the stored coins, settles on one offer and writes it to the widgets; onEnable,
 * onUpdate and click all go through it. onUpdate compares the stored coins with the figure last
 * shown, so spending elsewhere changes the offer on the next frame. click refreshes before it
 * acts, so the price it charges fits the coins of that moment.
 */
#include "ui/WayOn.h"

#include <nlohmann/json.hpp>

#include "data/DataBow.h"
#include "data/GameSettings.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "rewards/ButtonBow.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace {

// The coins of the equipped bow's next upgrade; -1 when it has had all five.
int nextUpgradePrice(const DataBow* data) {
    // Missing data, a current bow outside the list and a count outside the price table also give
    // -1. The count done is the index of the next price: after two upgrades, entry 2 is the third
    // one's price.
    if (!data) return -1;
    const DataBow& bows = *data;
    const int current = bows.currentBow;
    if (current < 0 || current >= static_cast<int>(bows.arrInfoBow.size())) return -1;
    const int done = bows.arrInfoBow[static_cast<size_t>(current)].numUpgraded;
    if (done < 0 || done >= kMaxUpgrades) return -1;
    return ButtonBow::kUpgradePrices[static_cast<size_t>(done)];
}

const char* boosterName(int index) {
    return index == WayOn::kShield ? "SHIELD" : "FULL HEALTH";
}

}  // namespace

void WayOn::onEnable() {
    shownCoins_ = -1;
    refresh();
}

void WayOn::onUpdate() {
    if (Progress::readCoins(runtime().store()) != shownCoins_) refresh();
}

void WayOn::refresh() {
    engine::Runtime& rt = runtime();
    const int coins = Progress::readCoins(rt.store());
    shownCoins_ = coins;
    const int upgrade = nextUpgradePrice(dataBow);
    offer_ = Offer::Tip;
    if (upgrade >= 0 && coins >= upgrade) {
        offer_ = Offer::Upgrade;
        price_ = upgrade;
    } else {
        // The cheaper of the two boosters that keep an archer standing longer.
        for (const int b : {kShield, kFullHealth}) {
            if (!gameSettings) break;
            const int p = gameSettings->boosterPrices[static_cast<size_t>(b)];
            // The first booster that can be paid for is taken whatever price_ holds from an
            // earlier refresh; the second replaces it only when strictly cheaper. With 100 coins
            // and prices of 80 and 60 the full health wins, and at equal prices the shield stays.
            if (coins >= p && (offer_ == Offer::Tip || p < price_)) {
                offer_ = Offer::Booster;
                price_ = p;
                booster_ = b;
            }
        }
    }
    if (offer_ == Offer::Tip) price_ = 0;
    if (button) button->setActive(offer_ != Offer::Tip);
    if (tip) tip->setActive(offer_ == Offer::Tip);
    if (caption) {
        caption->setText(offer_ == Offer::Upgrade ? std::string("UPGRADE BOW")
                                                  : "+1 " + std::string(boosterName(booster_)));
    }
    if (price) price->setText(std::to_string(price_));
    if (coinLine) coinLine->setText("Coin : " + std::to_string(coins));
}

void WayOn::click() {
    refresh();  // the offer as it stands now
    CanvasScript* cs = CanvasScript::instance;
    // Nothing is charged here for an upgrade; the press only opens the store.
    if (offer_ == Offer::Upgrade) {
        if (cs) cs->clickStore();
        return;
    }
    if (offer_ != Offer::Booster) return;
    // The booster's count is written first; the coins' save takes it along, so both are
    // kept or neither.
    if (GameController* gc = GameController::instance) {
        if (booster_ == kShield) {
            gc->addShield(1);
        } else {
            gc->addPlusHP(1);
        }
    } else {
        // Without a game controller the count is raised directly in the store.
        const Progress::IntKey key = booster_ == kShield ? Progress::shield : Progress::plusHP;
        Progress::write(runtime().store(), key, Progress::read(runtime().store(), key) + 1);
    }
    if (cs) {
        cs->updateTextCoins(-price_);
    } else {
        Progress::addCoins(runtime().store(), -price_);
    }
    // The coins left may no longer pay for the same thing, so the button can change its offer or
    // give way to the tip.
    refresh();
}

void WayOn::dump(nlohmann::json& out) const {
    out["offer"] = offer_ == Offer::Upgrade   ? "upgrade"
                   : offer_ == Offer::Booster ? "booster"
                                              : "tip";
    out["price"] = price_;
}
