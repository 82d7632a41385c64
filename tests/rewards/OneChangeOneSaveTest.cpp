// A change of the player's progress that spans keys reaches the disk as one save: the gift
// card's claim with its coins, the booster popup's price with the boosters it bought. A
// kill between two saves of one change would keep half of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RewardFixture.h"
#include "content/HouseAds.h"
#include "engine/Store.h"
#include "rewards/DailyGift.h"
#include "rewards/PopupBuyBooster.h"

namespace {

using rewardtest::RewardScene;

// The values of `keys` at each save the store makes.
struct SaveLog {
    std::vector<std::vector<int>> saves;
    void follow(engine::Store& store, std::vector<std::string> keys) {
        store.onSaved([this, &store, keys] {
            std::vector<int> values;
            for (const std::string& k : keys) values.push_back(store.getInt(k, -1));
            saves.push_back(values);
        });
    }
};

TEST(OneChangeOneSave, AGiftClaimIsSavedWithItsCoins) {
    RewardScene s({2027, 1, 6, 10, 0, 0});
    s.start();
    s.cs().clickShowDailyGift();
    s.frame();
    const int before = s.storedCoins();
    SaveLog log;
    log.follow(s.rt.store(), {"claim2", "coins"});
    engine::GameObject& card =
        *s.cs().panelDailyGift->getComponent<DailyGift>()->listDayOfWeek->child(2);
    s.tap(*card.find("Button"));
    ASSERT_EQ(log.saves.size(), 1u) << "one save for the claim and its coins";
    EXPECT_EQ(log.saves[0], (std::vector<int>{1, before + 220}));
}

TEST(OneChangeOneSave, ABoosterPurchaseIsSavedWithTheCoinsPaid) {
    RewardScene s({2027, 1, 6, 12, 0, 0}, 72, 128);
    s.extra = [](engine::Scene& scene) { content::ensureAdManager(scene); };
    s.start();
    engine::Store& store = s.rt.store();
    Progress::write(store, Progress::coins, 1000);
    Progress::write(store, Progress::shield, 0);
    auto& popup = *s.cs().panelPopupBooster->getComponent<PopupBuyBooster>();
    // What the game's booster buttons do with the quantity bought: add it and save.
    popup.setup(1, [&store](int n) {
        Progress::write(store, Progress::shield, Progress::read(store, Progress::shield) + n);
    });
    s.cs().panelPopupBooster->setActive(true);
    s.frame();
    popup.plus();
    const int cost = 2 * popup.price.at(1);
    SaveLog log;
    log.follow(store, {"coins", "shield"});
    popup.buy();
    ASSERT_EQ(log.saves.size(), 1u) << "one save for the price and the boosters";
    EXPECT_EQ(log.saves[0], (std::vector<int>{1000 - cost, 2}));
}

}  // namespace
