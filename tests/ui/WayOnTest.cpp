// The game-over screen offers the way on with the coins the player has: the equipped bow's
// next upgrade when they pay for it, else the cheaper of a shield and a full health, else
// a tip. A booster bought there is saved with the coins it cost; the upgrade opens the shop.

#include "ui/WayOn.h"

#include <gtest/gtest.h>

#include <string>

#include "../rewards/RewardFixture.h"
#include "content/GameData.h"
#include "content/HouseAds.h"
#include "data/DataBow.h"
#include "engine/GameObject.h"
#include "rewards/ShopScript.h"
#include "services/AdBanner.h"
#include "services/AdManager.h"
#include "services/Progress.h"

namespace {

using rewardtest::RewardScene;

// Booster prices are tuning: a case counts from the shipped shield's price where it needs to.
struct Case {
    const char* what;
    int coins;  // plus the shield's price when `fromShield`
    bool fromShield;
    int upgradesDone;  // of the equipped bow
    WayOn::Offer offer;
    int price;  // the shield's price when negative
    std::string caption;
};

class WayOnTest : public testing::TestWithParam<Case> {};

TEST_P(WayOnTest, TheOfferFitsTheCoinsAndItsButtonDoesWhatItSays) {
    Case c = GetParam();
    RewardScene s({2027, 1, 6, 10, 0, 0});
    s.extra = [](engine::Scene& scene) { content::ensureAdManager(scene); };
    s.start();
    const auto& prices = content::gameSettings(s.rt).boosterPrices;
    const int shield = prices.at(WayOn::kShield);
    // The cases expect the shield cheaper than a full health and the first upgrade.
    ASSERT_LT(shield, prices.at(WayOn::kFullHealth));
    ASSERT_LT(shield + 20, 100);
    if (c.fromShield) c.coins += shield;
    if (c.price < 0) c.price = shield;
    Progress::write(s.rt.store(), Progress::coins, c.coins);
    const int shields = Progress::read(s.rt.store(), Progress::shield);
    BowInfo& bow = content::dataBow(s.rt).arrInfoBow.at(0);
    bow.numUpgraded = c.upgradesDone;
    s.cs().panelGameLose->setActive(true);
    s.frame();
    WayOn& way = *s.cs().panelGameLose->getComponentInChildren<WayOn>();
    EXPECT_EQ(way.offer(), c.offer);
    EXPECT_EQ(way.offerPrice(), c.price);
    EXPECT_EQ(way.button->activeSelf(), c.offer != WayOn::Offer::Tip);
    EXPECT_EQ(way.tip->activeSelf(), c.offer == WayOn::Offer::Tip);
    if (c.offer == WayOn::Offer::Tip) return;
    EXPECT_EQ(way.caption->text(), c.caption);
    EXPECT_EQ(way.price->text(), std::to_string(c.price));

    s.tap(*way.button);
    const auto bannerUp = [] { return AdManager::Instance->banner->isShown(); };
    if (c.offer == WayOn::Offer::Upgrade) {
        EXPECT_TRUE(s.cs().panelShop->activeSelf());
        EXPECT_EQ(s.storedCoins(), c.coins) << "the shop sells the upgrade, not this button";
        // The game over's banner would cover the shop's back button: away while it is up.
        EXPECT_FALSE(bannerUp());
        ShopScript::instance->clickBack();
        s.frame();
        EXPECT_TRUE(s.cs().panelGameLose->activeSelf());
        EXPECT_TRUE(bannerUp()) << "back on the game over, its banner with it";
        return;
    }
    EXPECT_EQ(s.storedCoins(), c.coins - c.price);
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::shield), shields + 1);
    EXPECT_EQ(way.coinLine->text(), "Coin : " + std::to_string(c.coins - c.price));
}

// The first upgrade costs 100 and the fifth 1500; the shield is the cheaper booster.
INSTANTIATE_TEST_SUITE_P(
    Coins, WayOnTest,
    testing::Values(
        Case{"the upgrade", 200, false, 0, WayOn::Offer::Upgrade, 100, "UPGRADE BOW"},
        Case{"the fifth upgrade", 1500, false, 4, WayOn::Offer::Upgrade, 1500, "UPGRADE BOW"},
        Case{"short of the upgrade", 20, true, 0, WayOn::Offer::Booster, -1, "+1 SHIELD"},
        Case{"a bow upgraded to the full", 5000, false, 5, WayOn::Offer::Booster, -1, "+1 SHIELD"},
        Case{"too few for anything", -1, true, 0, WayOn::Offer::Tip, 0, ""}),
    [](const testing::TestParamInfo<Case>& i) {
        std::string n = i.param.what;
        for (char& ch : n) {
            if (ch == ' ') ch = '_';
        }
        return n;
    });

}  // namespace
