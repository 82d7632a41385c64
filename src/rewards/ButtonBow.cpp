/*
 * Draws one bow's shop card from its BowInfo record and turns the card's clicks into changes of
 * that record. SetUp binds the record, and redraw chooses between the owned and for-sale areas by
 * isBough. Coin purchases go through ShopScript::purchase with a callback that alters the record,
 * while rewarded videos count towards the bow in callbackRewardAds and unlock it once enough are
 * watched. The record is shared with the bow asset, so it must outlive the binding.
 */
#include "rewards/ButtonBow.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/DataBow.h"
#include "engine/GameObject.h"
#include "engine/Weak.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "rewards/ShopScript.h"
#include "services/AdManager.h"
#include "ui/CanvasScript.h"

namespace {

// Accepts null, so a control that was not set is passed over.
void setActive(engine::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

bool isEquipped(int index) {
    const ShopScript* shop = ShopScript::instance;
    return shop && shop->dataBow && shop->dataBow->currentBow == index;
}

}  // namespace

void ButtonBow::SetUp(int index, BowInfo* bi) {
    if (index >= 0 && bi) {
        indexBow = index;
        bowInfo = bi;
    }
    redraw();
}

void ButtonBow::redraw() {
    if (!bowInfo) return;
    engine::GameObject& self = gameObject();
    if (bowInfo->isBough) {
        setActive(self.child(kOwnedChild), true);
        setActive(self.child(kForSaleChild), false);
        // This branch only turns the mark on. Taking it off an owned bow is left to
        // UpdateInfoEquip(false).
        if (isEquipped(indexBow)) setActive(self.child(kEquippedChild), true);
    } else {
        setActive(self.child(kOwnedChild), false);
        setActive(self.child(kForSaleChild), true);
        setActive(self.child(kEquippedChild), false);
        if (textVideoWatched) {
            textVideoWatched->setText(std::to_string(bowInfo->numVideoWatched) + "/" +
                                      std::to_string(bowInfo->numVideo));
        }
        // A bow that needs no videos hides the video control and puts the buy button back at x 0;
        // otherwise the button moves to buyBesideVideoX, -46 by default.
        const bool byVideo = bowInfo->numVideo > 0;
        setActive(btnVideo, byVideo);
        if (btnBuy) engine::uiRect(*btnBuy).setAnchoredPosition({byVideo ? buyBesideVideoX : 0, 0});
    }
    if (textPrice) textPrice->setText(std::to_string(bowInfo->price));
    if (textUpgradePrice) {
        // The upgrades done index the price of the next one: with the default prices a bow with
        // none shows 100 and a bow with one shows 750.
        const int done = bowInfo->numUpgraded;
        textUpgradePrice->setText(done > kMaxUpgrades - 1
                                      ? std::string("MAX")
                                      : std::to_string(priceUpgrade[static_cast<size_t>(done)]));
    }
}

void ButtonBow::UpdateInfoEquip(bool flag) {
    setActive(gameObject().child(kEquippedChild), flag);
}

void ButtonBow::clickEquip() {
    if (ShopScript::instance) ShopScript::instance->equipBow(indexBow);
}

void ButtonBow::clickBuy() {
    ShopScript* shop = ShopScript::instance;
    // A bow already owned stops here, so a repeated click does not pay again.
    if (!bowInfo || !shop || bowInfo->isBough) return;
    // The callback captures the record and not the button, so it does not depend on this
    // component.
    BowInfo* bow = bowInfo;
    if (!shop->purchase(bow->price, indexBow, [bow] { bow->isBough = true; })) {
        shop->showToast(kNoCoinsToBuy);
        return;
    }
    // The negative index and null record leave the binding alone, so this call only redraws the
    // card from the changed record.
    SetUp(-1, nullptr);  // buying does not equip
}

void ButtonBow::clickUpgrade() {
    ShopScript* shop = ShopScript::instance;
    if (!bowInfo || !shop) return;
    // The same bound at which redraw shows "MAX", tested before a price is looked up.
    if (bowInfo->numUpgraded > kMaxUpgrades - 1) return;  // at most five
    // Two upgrades done make the third cost 1000 by default. The clamp keeps a negative count from
    // becoming a huge index in the cast.
    const int cost = priceUpgrade[static_cast<size_t>(std::max(bowInfo->numUpgraded, 0))];
    BowInfo* bow = bowInfo;
    const bool paid = shop->purchase(cost, indexBow, [bow] { upgradeOnce(*bow); });
    if (!paid) {
        shop->showToast(kNoCoinsToUpgrade);
        return;
    }
    shop->updateInfo(bow->atk, bow->def, bow->hp, bow->numUpgraded);
    redraw();
}

void ButtonBow::clickWatchVideo() {
    AdManager* ads = AdManager::Instance;
    if (!ads) {
        // With no ad manager the click ends like a failed load, so the player still gets the
        // message box.
        callbackRewardAds(ResultAds::AdsFailedToLoad);
        return;
    }
    // The result may arrive after the button is gone; the weak handle then gives null and the
    // result is dropped.
    const engine::Weak<ButtonBow> self(this);
    ads->setCallBackRewardAds([self](ResultAds result) {
        if (ButtonBow* button = self.get()) button->callbackRewardAds(result);
    });
    ads->showAdsReward();
}

void ButtonBow::callbackRewardAds(ResultAds result) {
    if (result == ResultAds::AdsFailedToLoad || result == ResultAds::AdsClosed) {
        // Not watched to the end: no video counts towards the bow, and the box says why.
        if (CanvasScript::instance) CanvasScript::instance->showMessageBox();
        return;
    }
    if (result != ResultAds::AdsRewarded || !bowInfo) return;
    bowInfo->numVideoWatched = std::min(bowInfo->numVideoWatched + 1, kMaxBowVideos);
    if (textVideoWatched) {
        textVideoWatched->setText(std::to_string(bowInfo->numVideoWatched) + "/" +
                                  std::to_string(bowInfo->numVideo));
    }
    // For a bow needing 3 videos, the third reward raises the count from 2 to 3 and makes the bow
    // owned; redraw then swaps the for-sale area for the owned one.
    if (bowInfo->numVideoWatched >= bowInfo->numVideo) {
        bowInfo->isBough = true;
        redraw();
    }
    // Called after every counted video, not just the last, so that partial progress is handed on
    // for saving too.
    if (ShopScript::instance) ShopScript::instance->saveBow(indexBow);
}

void ButtonBow::dump(nlohmann::json& out) const {
    out["indexBow"] = indexBow;
    // Without a record only the index is written.
    if (!bowInfo) return;
    out["isBough"] = bowInfo->isBough;
    out["numUpgraded"] = bowInfo->numUpgraded;
    out["numVideoWatched"] = bowInfo->numVideoWatched;
    out["atk"] = bowInfo->atk;
    out["def"] = bowInfo->def;
    out["hp"] = bowInfo->hp;
}
