// The bow shop on the real play scene: buying, upgrading, unlocking by videos, equipping,
// the preview, leaving with the equipped bow's stats, the one coin balance it shares with
// the game screen, and every purchase found again after a restart on the same save.

#include "rewards/ShopScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "art/ArcherArt.h"
#include "content/Game.h"
#include "content/GameData.h"
#include "content/PlayScene.h"
#include "data/DataBow.h"
#include "enemy/Skin.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "player/ArcherMan.h"
#include "rewards/ButtonBow.h"
#include "services/Progress.h"
#include "support/DuelFixture.h"
#include "ui/CanvasScript.h"

namespace {

using engine::GameObject;

// Seconds of game time in one frame, so the frame counts below can be read as time: 8 frames are
// 0.4 s and 50 frames are 2.5 s. Changing it changes how long those waits last.
constexpr float kStep = 0.05f;

// Takes the store by value and moves it on into the options, so the caller gives its store up. The
// game then runs on that very store, in memory or on a file.
duel::Options shopOptions(engine::Store store) {
    duel::Options o;
    o.width = 72;
    o.height = 128;
    o.step = kStep;
    o.store = std::move(store);
    return o;
}

// The play scene as the game builds it, on its home screen, over `store`.
class Shop {
  public:
    // Without an argument the shop starts on a new in-memory store, so no test sees the purchases
    // of another. The restart test passes a store opened on a file instead.
    explicit Shop(engine::Store store = engine::Store::inMemory())
        : d(shopOptions(std::move(store))) {}

    void frames(int n) { d.frames(n); }
    // Goes through the screen's own store handler and then runs one frame, so that the opened shop
    // has had a step before a test looks at it.
    void open() {
        cs().clickStore();
        d.frame();
    }
    // Writes the balance straight to the store, past the coin counters on the screens. Tests also
    // call it with the shop already open, and so rely on a purchase reading the stored balance at
    // the moment of the press.
    void setCoins(int n) { Progress::write(rt.store(), Progress::coins, n); }
    [[nodiscard]] int coins() { return Progress::readCoins(rt.store()); }

    [[nodiscard]] CanvasScript& cs() const { return *CanvasScript::instance; }
    [[nodiscard]] ShopScript& shop() const { return *ShopScript::instance; }
    [[nodiscard]] ArcherMan& archer() const { return *ArcherMan::instance; }
    [[nodiscard]] DataBow& bows() { return content::dataBow(rt); }
    // Gives a reference into the live bow list, so a test sees a purchase or an upgrade at once.
    // Where the earlier values are needed, the BowInfo has to be copied first. An index past the
    // end is caught by at() instead of reading beyond the list.
    [[nodiscard]] BowInfo& bow(int i) { return bows().arrInfoBow.at(static_cast<size_t>(i)); }
    // Relies on the order of the children under rootButtons: child i is the card of bow i.
    [[nodiscard]] GameObject& card(int i) const {
        return *shop().rootButtons->child(static_cast<size_t>(i));
    }
    [[nodiscard]] ButtonBow& button(int i) const { return *card(i).getComponent<ButtonBow>(); }
    // Looks at the child's own active flag and not at its parents, so the answer does not depend
    // on whether the shop panel is open.
    [[nodiscard]] bool shown(int i, int child) const {
        return card(i).child(static_cast<size_t>(child))->activeSelf();
    }
    // A hidden toast reads as empty, so text left over from an earlier message is not taken for a
    // new one. The message is the Text on the toast's first child.
    [[nodiscard]] std::string toast() const {
        const GameObject* line = cs().toast->child(0);
        return cs().toast->activeSelf() ? line->getComponent<engine::Text>()->text() : "";
    }
    // The tests compare textures by address, not by content. That works as long as looking up the
    // same sprite name gives the same texture object each time.
    [[nodiscard]] const engine::Texture* pictureOf(int i) {
        return content::archerSprite(rt.system<engine::Graphics>(), bow(i).sprite).texture;
    }
    [[nodiscard]] const engine::Texture* bowInHand() const {
        return archer().gameObject().getComponent<Skin>()->bow->sprite.texture;
    }

    // Has to stay declared above rt: members are initialised in the order of declaration, and rt
    // is bound to a part of d.
    duel::Duel d;
    engine::Runtime& rt = d.rt;
};

// A bow for sale for coins only, and one that videos unlock, in the shipped bow file.
constexpr int kCoinBow = 1;
// The shipped data may be retuned, so tests assert what they need of these two bows: no videos for
// the first, more than one for the second. With only one video needed, the restart test's single
// video would already unlock the bow.
constexpr int kVideoBow = 2;

// Both sides of the price limit are tried on one card, the refusal first, because a purchase that
// succeeds leaves nothing to buy. The price comes from the bow data, so retuning it does not break
// the test.
TEST(ShopScript, CoinsEqualToThePriceBuyTheBowWithoutEquippingItAndOneLessDoNot) {
    Shop s;
    s.open();
    const int price = s.bow(kCoinBow).price;
    ASSERT_FALSE(s.bow(kCoinBow).isBough);
    ASSERT_EQ(s.bow(kCoinBow).numVideo, 0);
    EXPECT_TRUE(s.shown(kCoinBow, ButtonBow::kForSaleChild));
    EXPECT_EQ(s.button(kCoinBow).textPrice->text(), std::to_string(price));

    s.setCoins(price - 1);
    s.button(kCoinBow).clickBuy();
    EXPECT_EQ(s.toast(), "you have not enough coins!");
    EXPECT_FALSE(s.bow(kCoinBow).isBough);
    EXPECT_EQ(s.coins(), price - 1);

    s.setCoins(price);
    s.button(kCoinBow).clickBuy();
    EXPECT_TRUE(s.bow(kCoinBow).isBough);
    EXPECT_EQ(s.coins(), 0);
    EXPECT_EQ(s.shop().textCoins->text(), "0");
    EXPECT_TRUE(s.shown(kCoinBow, ButtonBow::kOwnedChild));
    EXPECT_FALSE(s.shown(kCoinBow, ButtonBow::kForSaleChild));
    EXPECT_FALSE(s.shown(kCoinBow, ButtonBow::kEquippedChild)) << "buying does not equip";
    EXPECT_EQ(s.bows().currentBow, 0);
    // The bow and the coins it cost are saved together.
    EXPECT_FALSE(s.rt.store().hasPendingWrites());
    EXPECT_EQ(s.rt.store().getInt(Progress::bowKeyName("owned", kCoinBow), 0), 1);
}

TEST(ShopScript, FiveUpgradesAtTheirPricesThenASixthPressDoesNothing) {
    Shop s;
    s.open();
    // A copy, not a reference: the upgrades change the bow in the list, and the gains are measured
    // against these first values.
    const BowInfo before = s.bow(0);
    // These add up to 4550, which is the exact balance set before the loop. Each upgrade must take
    // its own price for the coins to end at 0, and a wrong price shows up at the step where it was
    // charged.
    const int prices[] = {100, 750, 1000, 1200, 1500};
    int total = 0;
    for (int p : prices) total += p;

    s.setCoins(99);
    s.button(0).clickUpgrade();
    EXPECT_EQ(s.toast(), "you have not enought coins");
    EXPECT_EQ(s.bow(0).numUpgraded, 0);

    s.setCoins(total);
    for (int n = 1; n <= 5; ++n) {
        const int had = s.coins();
        s.button(0).clickUpgrade();
        EXPECT_EQ(had - s.coins(), prices[n - 1]) << "upgrade " << n;
        EXPECT_EQ(s.bow(0).numUpgraded, n);
        EXPECT_EQ(s.shop().tetUpgrade->text(), "Upgrade " + std::to_string(n) + "/5");
    }
    EXPECT_EQ(s.coins(), 0);
    EXPECT_EQ(s.bow(0).atk, before.atk + 25);
    EXPECT_EQ(s.bow(0).def, before.def + 25);
    EXPECT_EQ(s.bow(0).hp, before.hp + 25);
    // The bars are scaled by stat / 100, so an attack of 60 after the upgrades gives a scale of
    // 0.6.
    EXPECT_FLOAT_EQ(s.shop().trATK->localScale().x, static_cast<float>(before.atk + 25) / 100);
    EXPECT_FLOAT_EQ(s.shop().trHP->localScale().x, static_cast<float>(before.hp + 25) / 100);
    EXPECT_EQ(s.shop().textDEF->text(), std::to_string(before.def + 25));

    // With 5000 coins, more than any upgrade costs, a shortage cannot be what stops the sixth
    // press. The wait of 2.5 s is needed for the last check, which would otherwise read a toast
    // from an earlier press.
    s.setCoins(5000);
    s.frames(50);  // the last toast has gone
    s.button(0).clickUpgrade();
    EXPECT_EQ(s.bow(0).numUpgraded, 5);
    EXPECT_EQ(s.bow(0).atk, before.atk + 25);
    EXPECT_EQ(s.coins(), 5000);
    EXPECT_EQ(s.toast(), "") << "a sixth upgrade says nothing";
}

TEST(ShopScript, OnlyARewardedVideoUnlocksABowAndShowingOneChangesNothing) {
    Shop s;
    ASSERT_EQ(s.bow(kCoinBow).numVideo, 0);
    // The shop is shown twice because 0 videos watched already equals 0 needed: a comparison made
    // on showing the card would give this bow away. The panel is hidden directly in between,
    // without going through clickBack.
    s.open();
    s.cs().panelShop->setActive(false);
    s.open();
    EXPECT_FALSE(s.bow(kCoinBow).isBough) << "zero videos needed is not owned by being shown";
    EXPECT_FALSE(s.card(kCoinBow).find("forSale/video")->activeSelf());

    const int needed = s.bow(kVideoBow).numVideo;
    ASSERT_GT(needed, 1);
    ButtonBow& b = s.button(kVideoBow);
    EXPECT_TRUE(s.card(kVideoBow).find("forSale/video")->activeSelf());
    // The callback is called directly with each result, so no video has to play. A closed or
    // failed one must leave the count at 0.
    b.callbackRewardAds(ResultAds::AdsClosed);
    EXPECT_EQ(s.bow(kVideoBow).numVideoWatched, 0);
    b.callbackRewardAds(ResultAds::AdsFailedToLoad);
    EXPECT_TRUE(s.cs().panelMessageBox->activeSelf());
    EXPECT_EQ(s.bow(kVideoBow).numVideoWatched, 0);
    // Ownership is checked before each reward, so the bow must come with the last video and no
    // sooner. With 3 needed, the text goes 1/3, 2/3, 3/3 and the bow is still for sale at 2/3.
    for (int n = 1; n <= needed; ++n) {
        EXPECT_FALSE(s.bow(kVideoBow).isBough);
        b.callbackRewardAds(ResultAds::AdsRewarded);
        EXPECT_EQ(b.textVideoWatched->text(), std::to_string(n) + "/" + std::to_string(needed));
    }
    EXPECT_TRUE(s.bow(kVideoBow).isBough);
    EXPECT_TRUE(s.shown(kVideoBow, ButtonBow::kOwnedChild));
    EXPECT_EQ(s.rt.store().getInt(Progress::bowKeyName("videos", kVideoBow), 0), needed);
    EXPECT_EQ(s.rt.store().getInt(Progress::bowKeyName("owned", kVideoBow), 0), 1);
}

TEST(ShopScript, ButtonsBeyondTheLastBowKeepWhatTheSceneGaveThem) {
    Shop s;
    // Cut to ten bows before the shop opens, since opening is what fills the cards. Cards 0 to 9
    // then have a bow, while 10 and 11 have none and must keep the marker text and picture. Card 9
    // is checked too, as the last one that must be filled.
    s.bows().arrInfoBow.resize(10);
    for (int i : {10, 11}) s.button(i).textPrice->setText("scene");
    const engine::Texture* scenePicture =
        s.card(11).find("Image/Bow")->getComponent<engine::Image>()->sprite;
    s.open();
    for (int i : {10, 11}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.button(i).textPrice->text(), "scene");
        EXPECT_EQ(s.button(i).bowInfo, nullptr);
    }
    EXPECT_EQ(s.card(11).find("Image/Bow")->getComponent<engine::Image>()->sprite, scenePicture);
    EXPECT_EQ(s.card(9).find("Image/Bow")->getComponent<engine::Image>()->sprite, s.pictureOf(9));
    s.shop().updateBowInfo(40);  // past the last bow: the last one
    EXPECT_EQ(s.shop().imgBowPreview->sprite, s.pictureOf(9));
}

TEST(ShopScript, APressedBowIsPreviewedAndLeavingWithAnotherEquippedChangesTheArcher) {
    Shop s;
    s.setCoins(100000);
    s.open();
    EXPECT_TRUE(s.shop().hand->activeSelf());
    s.button(3).clickBuy();
    const int hp0 = s.archer().hp0;

    // Pressing a card shows that bow, in the shop and in the archer's hand, without equipping.
    s.card(5).getComponent<engine::Button>()->onClick.emit();
    EXPECT_EQ(s.shop().imgBowPreview->sprite, s.pictureOf(5));
    EXPECT_EQ(s.bowInHand(), s.pictureOf(5));
    EXPECT_FLOAT_EQ(s.shop().trATK->localScale().x, static_cast<float>(s.bow(5).atk) / 100);
    EXPECT_EQ(s.bows().currentBow, 0);

    s.button(3).clickEquip();
    EXPECT_TRUE(s.shown(3, ButtonBow::kEquippedChild));
    EXPECT_FALSE(s.shown(0, ButtonBow::kEquippedChild));
    EXPECT_EQ(s.bows().currentBow, 3);
    // Holds only while the shipped attack of bow 3 differs from that of the bow the archer starts
    // with.
    EXPECT_NE(s.archer().atk, s.bow(3).atk) << "the archer takes the bow on leaving";
    s.frames(static_cast<int>(4.2f / kStep));
    EXPECT_FALSE(s.shop().hand->activeSelf()) << "the hand shows for 4 s";

    s.shop().clickBack();
    EXPECT_FALSE(s.cs().panelShop->activeSelf());
    EXPECT_EQ(s.archer().atk, s.bow(3).atk);
    EXPECT_EQ(s.archer().def, s.bow(3).def);
    EXPECT_EQ(s.archer().hp0, hp0) << "health follows the bow from the next load";
    EXPECT_EQ(s.bowInHand(), s.pictureOf(3));

    // The back key leaves the same way.
    s.open();
    s.button(0).clickEquip();
    s.cs().onBackKey();
    EXPECT_FALSE(s.cs().panelShop->activeSelf());
    EXPECT_EQ(s.archer().atk, s.bow(0).atk);
    EXPECT_EQ(s.bowInHand(), s.pictureOf(0));
}

// A screen that went on counting from its own old copy would bring spent coins back. With a price
// of 300, the purchase leaves 700 and the coin pickup must make it 710, not 1010; the upgrade then
// leaves 610.
TEST(ShopScript, AShopPurchaseAndACoinEarnedInPlayBothStayInTheOneBalance) {
    Shop s;
    s.setCoins(1000);
    s.open();
    s.button(kCoinBow).clickBuy();
    const int afterPurchase = 1000 - s.bow(kCoinBow).price;
    EXPECT_EQ(s.coins(), afterPurchase);
    s.shop().clickBack();
    s.cs().updateTextCoins(10);  // a coin reaching the counter in play
    EXPECT_EQ(s.coins(), afterPurchase + 10);
    EXPECT_EQ(s.cs().textCoins->text(), std::to_string(afterPurchase + 10));
    s.open();
    EXPECT_EQ(s.shop().textCoins->text(), std::to_string(afterPurchase + 10));
    s.button(0).clickUpgrade();
    EXPECT_EQ(s.coins(), afterPurchase + 10 - 100);
    // The game screen's own count must follow a purchase made in the shop, or the next coin earned
    // would be added to an old number.
    EXPECT_EQ(s.cs().coins, afterPurchase + 10 - 100);
}

TEST(ShopScript, BowsBoughtUpgradedAndEquippedAreFoundAgainAfterARestart) {
    // Declared before both shops and so destroyed after them, which keeps the folder object alive
    // for as long as a store is open on the file in it.
    const testsupport::TempFolder dir("shop-restart");
    const auto file = dir.path() / "progress.db";
    BowInfo bought;
    int left = 0;
    {
        // The first run lives in this block. Its shop is destroyed at the closing brace, before
        // the same file is opened again, so what the test compares with is copied out to bought
        // and left first.
        Shop s(engine::Store::open(file));
        s.setCoins(2000);
        s.open();
        s.button(kCoinBow).clickBuy();
        s.button(kCoinBow).clickEquip();
        s.button(kCoinBow).clickUpgrade();
        s.button(kVideoBow).callbackRewardAds(ResultAds::AdsRewarded);
        s.shop().clickBack();
        bought = s.bow(kCoinBow);
        left = s.coins();
    }
    Shop again(engine::Store::open(file));
    EXPECT_EQ(again.coins(), left);
    EXPECT_EQ(again.cs().textCoins->text(), std::to_string(left));
    EXPECT_EQ(again.bows().currentBow, kCoinBow);
    const BowInfo& b = again.bow(kCoinBow);
    EXPECT_TRUE(b.isBough);
    EXPECT_EQ(b.numUpgraded, 1);
    EXPECT_EQ(b.atk, bought.atk);
    EXPECT_EQ(b.def, bought.def);
    EXPECT_EQ(b.hp, bought.hp);
    EXPECT_EQ(again.bow(kVideoBow).numVideoWatched, 1);
    EXPECT_FALSE(again.bow(kVideoBow).isBough);
    // The archer of the new start carries the saved bow, its health bonus included.
    EXPECT_EQ(again.archer().atk, bought.atk);
    EXPECT_EQ(again.archer().def, bought.def);
    // Here the bow's health counts, on top of a base of 100: a bow with 30 gives 130. Within a
    // running game, leaving the shop does not change hp0.
    EXPECT_EQ(again.archer().hp0, 100 + bought.hp);
    EXPECT_EQ(again.bowInHand(), again.pictureOf(kCoinBow));
    again.open();
    EXPECT_TRUE(again.shown(kCoinBow, ButtonBow::kEquippedChild));
    EXPECT_FALSE(again.shown(0, ButtonBow::kEquippedChild));
    EXPECT_EQ(again.shop().tetUpgrade->text(), "Upgrade 1/5");
}

// The card pressed is the card marked: a frame on that card alone, on top of the equipped
// bow's gold one, and it follows a press or an equip. Opening the shop marks the equipped
// bow, whose stats the showcase shows.
TEST(ShopScript, TheCardWhoseBowIsShownIsTheOneMarked) {
    Shop s;
    s.setCoins(100000);
    s.open();
    // Collects every marked card instead of asking about one, so comparing with a one-element list
    // also proves that no other card of the twelve is marked.
    const auto marked = [&s] {
        std::vector<int> out;
        for (int i = 0; i < 12; ++i) {
            if (s.shown(i, ButtonBow::kLookedChild)) out.push_back(i);
        }
        return out;
    };
    EXPECT_EQ(marked(), std::vector<int>{0});
    s.card(4).getComponent<engine::Button>()->onClick.emit();
    EXPECT_EQ(marked(), std::vector<int>{4});
    EXPECT_EQ(s.shop().lookedAt(), 4);
    EXPECT_EQ(s.shop().imgBowPreview->sprite, s.pictureOf(4));
    EXPECT_TRUE(s.shown(0, ButtonBow::kEquippedChild)) << "the equipped bow keeps its own mark";
    s.button(7).clickBuy();
    s.button(7).clickEquip();
    EXPECT_EQ(marked(), std::vector<int>{7});
    s.shop().clickBack();
    s.open();
    EXPECT_EQ(marked(), std::vector<int>{7}) << "back in the shop: the equipped bow";
}

// The pointing hand over the second bow's buy button is a hint, shown on opening only while
// it is advice: that bow is for sale and the coins pay for it. A touch of a card ends it.
TEST(ShopScript, TheHintHandShowsOnlyWhenTheSecondBowCanBeBought) {
    // One opening of the shop: the balance at that moment, whether the second bow was bought on an
    // earlier visit, and whether the hand must then show. The text names the case in a failure.
    struct Case {
        const char* what;
        int coins;
        bool secondOwned;
        bool hand;
    };
    // Bow prices are tuning: the coins count from the second bow's shipped price.
    const int price = Shop().bow(1).price;
    ASSERT_GT(price, 1);
    for (const Case& c : {Case{"too few coins", price - 1, false, false},
                          Case{"its price exactly", price, false, true},
                          Case{"already bought", 100000, true, false}}) {
        SCOPED_TRACE(c.what);
        Shop s;
        // Buys the bow on a visit of its own and then gets a rich balance, so that ownership
        // alone, and not a lack of coins, is the reason for no hand.
        if (c.secondOwned) {
            s.setCoins(1000);
            s.open();
            s.button(1).clickBuy();
            s.shop().clickBack();
        }
        s.setCoins(c.coins);
        s.open();
        EXPECT_EQ(s.shop().hand->activeSelf(), c.hand);
        s.card(6).getComponent<engine::Button>()->onClick.emit();
        EXPECT_FALSE(s.shop().hand->activeSelf());
    }
}

// "Not enough coins" shows over the shop's title, clear of the stats it is about, the back
// button and the coins, and the toast goes back to its place in play when the shop closes.
TEST(ShopScript, TheNotEnoughCoinsToastLeavesTheStatsTheBackButtonAndTheCoinsInSight) {
    Shop s;
    s.setCoins(0);
    // Taken before the shop opens, because the toast is moved while the shop is up. The last check
    // needs the place it had in play.
    const engine::UiBounds playPlace = engine::uiRect(*s.cs().toast).canvasBounds();
    s.open();
    s.button(kCoinBow).clickBuy();
    s.frames(8);  // past its drop-in
    ASSERT_EQ(s.toast(), ButtonBow::kNoCoinsToBuy);
    // The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 10 and 10
    // to 20 are clear of each other.
    const auto overlap = [](const engine::UiBounds& a, const engine::UiBounds& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    const engine::UiBounds toast = engine::uiRect(*s.cs().toast).canvasBounds();
    GameObject& panel = *s.cs().panelShop;
    for (const char* part : {"showcase/stats", "back", "coins", "rootButtons/bow0"}) {
        SCOPED_TRACE(part);
        ASSERT_NE(panel.find(part), nullptr);
        EXPECT_FALSE(overlap(toast, engine::uiRect(*panel.find(part)).canvasBounds()));
    }
    // The toast is narrower in the shop, so its children have to fit the new width as well; the
    // bounds of the toast alone would not show a part that sticks out. Only the horizontal extent
    // is checked.
    for (size_t i = 0; i < s.cs().toast->childCount(); ++i) {
        const engine::UiBounds part = engine::uiRect(*s.cs().toast->child(i)).canvasBounds();
        EXPECT_TRUE(part.min.x >= toast.min.x && part.max.x <= toast.max.x)
            << s.cs().toast->child(i)->name() << " sticks out of the narrowed toast";
    }
    s.shop().clickBack();
    EXPECT_EQ(engine::uiRect(*s.cs().toast).canvasBounds(), playPlace);
}

}  // namespace
