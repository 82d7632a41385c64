/*
 * Runs the bow shop on top of a shared bow asset. Opening it re-reads the balance, binds the cards
 * to their bows and equips the current bow again, which redraws stats, preview and card marks
 * together. Pressing a card changes only what is shown, while equipBow also changes currentBow and
 * saves. Coins are spent through purchase, which puts the caller's change, the bow's record and
 * the payment in one store batch. The toast and the ad banner belong to other screens, so
 * onDisable gives both back.
 */
#include "rewards/ShopScript.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/DataBow.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/SpriteCatalogue.h"
#include "engine/SpriteRenderer.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "player/ArcherMan.h"
#include "rewards/ButtonBow.h"
#include "services/AdBanner.h"
#include "services/AdManager.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"

namespace {

// A stat of 45 scales the bar to 0.45 and writes "45". Bar and number are set independently, so
// either may be null.
void setBar(engine::GameObject* bar, engine::Text* number, int stat) {
    if (bar) bar->setLocalScale({static_cast<float>(stat) / 100.0f, 1, 1});
    if (number) number->setText(std::to_string(stat));
}

}  // namespace

void ShopScript::onCreate() {
    instance = this;
    coin = Progress::readCoins(runtime().store());
    updateValueTextCoins();
}

void ShopScript::onDestroy() {
    // Only the registered shop clears the pointer; one that has since been replaced must not
    // unregister its successor.
    if (instance == this) instance = nullptr;
}

void ShopScript::updateValueTextCoins() {
    if (textCoins) textCoins->setText(std::to_string(coin));
}

void ShopScript::buildButtons() {
    if (!rootButtons || !dataBow) return;
    const int bows = static_cast<int>(dataBow->arrInfoBow.size());
    const int buttons = static_cast<int>(rootButtons->childCount());
    // Buttons beyond the last bow keep whatever the scene gave them.
    for (int i = 0; i < std::min(bows, buttons); ++i) {
        engine::GameObject* child = rootButtons->child(static_cast<size_t>(i));
        if (!child) continue;
        BowInfo& bow = dataBow->arrInfoBow[static_cast<size_t>(i)];
        if (engine::GameObject* picture = child->find("Image/Bow")) {
            if (auto* img = picture->getComponent<engine::Image>()) {
                img->sprite = runtime().system<engine::SpriteCatalogue>().find(bow.sprite).texture;
            }
        }
        // The card gets the address of the asset's own entry, not a copy.
        if (auto* button = child->getComponent<ButtonBow>()) button->SetUp(i, &bow);
        if (auto* press = child->getComponent<engine::Button>()) {
            // This runs on every opening, so without the clear each visit would add one more
            // lookAt per press. Any other handler on the card's button goes too.
            press->onClick.clear();
            press->onClick.connect([this, i] { lookAt(i); });
        }
    }
}

void ShopScript::onEnable() {
    AdManager* ads = AdManager::Instance;
    bannerWasUp_ = ads && ads->banner && ads->banner->isShown();
    if (bannerWasUp_) ads->hideBanner();
    // Coins earned or spent elsewhere since the last visit count here too.
    coin = Progress::readCoins(runtime().store());
    updateValueTextCoins();
    buildButtons();
    if (hand) {
        // Relies on the balance read above, since handHelps compares coin with the second bow's
        // price.
        const bool helps = handHelps();
        hand->setActive(helps);
        if (helps) startSequence(coHideHand());
    }
    // Besides painting the screen, this drops a bow that was only looked at during the last visit.
    if (dataBow) equipBow(dataBow->currentBow);
}

void ShopScript::onDisable() {
    putToastBack();
    if (bannerWasUp_ && AdManager::Instance) AdManager::Instance->showBanner();
    bannerWasUp_ = false;
}

bool ShopScript::handHelps() const {
    if (!dataBow || dataBow->arrInfoBow.size() < 2) return false;
    const BowInfo& second = dataBow->arrInfoBow[1];
    // A balance equal to the price is enough, matching the test in purchase.
    return !second.isBough && coin >= second.price;
}

void ShopScript::lookAt(int i) {
    // Hidden before the index check, so even a press that shows no bow dismisses the hint.
    if (hand) hand->setActive(false);
    if (!dataBow || i < 0 || i >= static_cast<int>(dataBow->arrInfoBow.size())) return;
    const BowInfo& bow = dataBow->arrInfoBow[static_cast<size_t>(i)];
    // currentBow and the store stay untouched here: looking is not equipping.
    updateInfo(bow.atk, bow.def, bow.hp, bow.sprite, bow.numUpgraded);
    markLooked(i);
}

void ShopScript::markLooked(int i) {
    lookedAt_ = i;
    if (!rootButtons) return;
    for (size_t k = 0; k < rootButtons->childCount(); ++k) {
        engine::GameObject* card = rootButtons->child(k);
        if (engine::GameObject* frame = card ? card->child(ButtonBow::kLookedChild) : nullptr) {
            // Every card is visited, so the frame of the card looked at before goes off as the new
            // one comes on.
            frame->setActive(static_cast<int>(k) == i);
        }
    }
}

void ShopScript::showToast(const std::string& text) {
    CanvasScript* cs = CanvasScript::instance;
    if (!cs) return;
    // Only the first message of a visit records the toast's home; a second one would otherwise
    // save the shop's placement as the place to return to.
    if (cs->toast && !toastMoved_) {
        engine::GameObject& toast = *cs->toast;
        toastHome_ = toast.localPosition();
        toastHomeSizes_ = {engine::uiRect(toast).size()};
        // Children change by the same width as the toast and keep their height: a toast 600 wide
        // going to 480 gives -120, so a child 560 wide becomes 440.
        const engine::Vec2 shrink = toastSize - toastHomeSizes_[0];
        for (size_t i = 0; i < toast.childCount(); ++i) {
            engine::UiRect& part = engine::uiRect(*toast.child(i));
            toastHomeSizes_.push_back(part.size());
            part.setSize({part.size().x + shrink.x, part.size().y});
        }
        toast.setLocalPosition({toastAt.x, toastAt.y, toastHome_.z});
        engine::uiRect(toast).setSize(toastSize);
        toastMoved_ = true;
    }
    cs->showToast(text);
}

void ShopScript::putToastBack() {
    CanvasScript* cs = CanvasScript::instance;
    if (toastMoved_ && cs && cs->toast) {
        engine::GameObject& toast = *cs->toast;
        toast.setLocalPosition(toastHome_);
        engine::uiRect(toast).setSize(toastHomeSizes_[0]);
        // Entry 0 is the toast itself, so child i is at i + 1. The second bound skips children
        // added after the sizes were taken.
        for (size_t i = 0; i < toast.childCount() && i + 1 < toastHomeSizes_.size(); ++i) {
            engine::uiRect(*toast.child(i)).setSize(toastHomeSizes_[i + 1]);
        }
    }
    // Cleared even if the toast is gone, so the next message measures afresh.
    toastMoved_ = false;
}

engine::Sequence ShopScript::coHideHand() {
    co_await engine::waitSeconds(handSeconds);
    if (hand) hand->setActive(false);
}

// Does not look at isBough: the caller must pass a bow the player may use. An index out of range
// changes and saves nothing.
void ShopScript::equipBow(int indexBow) {
    if (!dataBow || indexBow < 0 || indexBow >= static_cast<int>(dataBow->arrInfoBow.size())) {
        return;
    }
    dataBow->currentBow = indexBow;
    const BowInfo& bow = dataBow->arrInfoBow[static_cast<size_t>(indexBow)];
    updateInfo(bow.atk, bow.def, bow.hp, bow.sprite, bow.numUpgraded);
    markLooked(indexBow);
    if (rootButtons) {
        for (size_t i = 0; i < rootButtons->childCount(); ++i) {
            if (auto* button = rootButtons->child(i)->getComponent<ButtonBow>()) {
                // Each card is told, so the bow equipped before loses its mark.
                button->UpdateInfoEquip(static_cast<int>(i) == indexBow);
            }
        }
    }
    Progress::setCurrentBow(runtime().store(), indexBow);
    runtime().store().save();
}

void ShopScript::updateInfo(int atk, int def, int hp, const std::string& sprite, int numUpgrade) {
    const engine::Sprite picture = runtime().system<engine::SpriteCatalogue>().find(sprite);
    if (spriteRendererBowPlayer) spriteRendererBowPlayer->sprite = picture;
    showPreview(picture);
    updateInfo(atk, def, hp, numUpgrade);
}

void ShopScript::showPreview(const engine::Sprite& picture) {
    if (!imgBowPreview) return;
    // A picture without a texture still replaces the old one, but the preview then keeps its
    // position.
    imgBowPreview->sprite = picture.texture;
    if (!picture.texture) return;
    // The picture fills the preview keeping its shape; move it so that its pivot (the grip)
    // sits in the hand.
    engine::UiRect& rect = engine::uiRect(imgBowPreview->gameObject());
    const engine::Vec2 box = rect.size();
    const auto w = static_cast<float>(picture.texture->width());
    const auto h = static_cast<float>(picture.texture->height());
    if (w <= 0 || h <= 0) return;
    // The smaller ratio keeps the whole picture inside: 100 x 200 in a box of 200 x 300 gives
    // min(2, 1.5) = 1.5, drawn 150 x 300.
    const float scale = std::min(box.x / w, box.y / h);
    // Offset of the pivot from the picture's centre, in canvas units. With that picture and a
    // pivot at (0.2, 0.5) it is (-45, 0), so the preview's centre goes 45 to the right of gripAt.
    const engine::Vec2 fromCentre{(picture.pivot.x - 0.5f) * w * scale,
                                  (picture.pivot.y - 0.5f) * h * scale};
    rect.setAnchoredPosition(gripAt - fromCentre);
}

void ShopScript::updateInfo(int atk, int def, int hp, int numUpgrade) {
    setBar(trATK, textATK, atk);
    setBar(trDEF, textDEF, def);
    setBar(trHP, textHP, hp);
    if (tetUpgrade) tetUpgrade->setText("Upgrade " + std::to_string(numUpgrade) + "/5");
}

void ShopScript::updateBowInfo(int i) {
    if (!dataBow || dataBow->arrInfoBow.empty()) return;
    const int last = static_cast<int>(dataBow->arrInfoBow.size()) - 1;
    // With five bows, 7 shows bow 4 and -1 shows bow 0. Neither the card marks nor the equipped
    // bow change.
    const BowInfo& bow = dataBow->arrInfoBow[static_cast<size_t>(std::clamp(i, 0, last))];
    updateInfo(bow.atk, bow.def, bow.hp, bow.sprite, bow.numUpgraded);
}

void ShopScript::clickBack() {
    if (dataBow && dataBow->currentBow >= 0 &&
        dataBow->currentBow < static_cast<int>(dataBow->arrInfoBow.size())) {
        const BowInfo& bow = dataBow->arrInfoBow[static_cast<size_t>(dataBow->currentBow)];
        if (spriteRendererBowPlayer) {
            // The archer may still be holding a bow that was only looked at, so the equipped one
            // is put back before leaving.
            spriteRendererBowPlayer->sprite =
                runtime().system<engine::SpriteCatalogue>().find(bow.sprite);
        }
    }
    if (ArcherMan::instance) ArcherMan::instance->updateNewInfo();
    gameObject().setActive(false);
}

bool ShopScript::purchase(int cost, int index, const std::function<void()>& change) {
    if (hand) hand->setActive(false);
    // The copy in coin may be stale, so the decision is made on the stored balance. A cost equal
    // to it passes and leaves 0.
    coin = Progress::readCoins(runtime().store());
    if (coin < cost) {
        updateValueTextCoins();
        return false;
    }
    // What the shop changes and the coins it costs are one change of the save.
    const engine::Store::Batch batch(runtime().store());
    // Has to edit the asset's entry before setBow below writes that entry to the store. With an
    // index outside the asset the change and the payment still happen, but no bow record is
    // written.
    change();
    if (dataBow && index >= 0 && index < static_cast<int>(dataBow->arrInfoBow.size())) {
        Progress::setBow(runtime().store(), index, dataBow->arrInfoBow[static_cast<size_t>(index)]);
    }
    // The coins' save takes the bow's keys with it, in one transaction.
    if (CanvasScript* cs = CanvasScript::instance) {
        // Takes a difference, hence the minus sign; copying the canvas's total afterwards keeps
        // both coin displays equal.
        cs->updateTextCoins(-cost);
        coin = cs->coins;
    } else {
        coin = Progress::addCoins(runtime().store(), -cost);
    }
    updateValueTextCoins();
    return true;
}

// For changes that move no coins. Unlike purchase, it also writes which bow is equipped.
void ShopScript::saveBow(int index) {
    if (!dataBow || index < 0 || index >= static_cast<int>(dataBow->arrInfoBow.size())) return;
    Progress::setBow(runtime().store(), index, dataBow->arrInfoBow[static_cast<size_t>(index)]);
    Progress::setCurrentBow(runtime().store(), dataBow->currentBow);
    runtime().store().save();
}

void ShopScript::dump(nlohmann::json& out) const {
    out["coin"] = coin;
    // -1 stands for no bow asset.
    out["currentBow"] = dataBow ? dataBow->currentBow : -1;
    out["handSeconds"] = handSeconds;
    out["lookedAt"] = lookedAt_;
}
