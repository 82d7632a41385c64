// The banner over the menus and the end screens: up while one of them is shown, put away
// when it closes the way its close button does (or the scene is loaded again), and left
// alone by a popup that opens over a screen that carries it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../rewards/RewardFixture.h"
#include "content/HouseAds.h"
#include "services/AdBanner.h"
#include "services/AdManager.h"

namespace {

using rewardtest::RewardScene;

// Drives a full reward scene through real taps and canvas calls, then reads the banner's state
// from the AdManager singleton. A table of cases supplies an open step that returns the panel and
// a close step that receives it, and one shared loop checks the banner before, during and after. A
// separate test stacks the rate popup on the win screen. Each scene starts with the banner hidden,
// so a shown banner comes from the panel under test.
constexpr engine::DateTime kNow{2027, 1, 6, 10, 0, 0};
constexpr float kStep = 1.0f / 30;

// A missing manager or banner counts as not shown, so the null checks keep the false expectations
// from dereferencing null.
bool bannerUp() {
    return AdManager::Instance && AdManager::Instance->banner &&
           AdManager::Instance->banner->isShown();
}

struct Scene : RewardScene {
    Scene() : RewardScene(kNow) {
        // Set before start(), so the ad manager is already there when hideBanner() is called
        // through Instance.
        extra = [](engine::Scene& s) { content::ensureAdManager(s); };
        start();
        AdManager::Instance->hideBanner();
    }
    // Adding 0.5 rounds to the nearest frame: 3.1 s at 30 frames a second gives 93, even if the
    // division lands just below it.
    void run(float seconds) { frames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
    void tapAt(engine::GameObject* panel, const char* path) { tap(*panel->find(path)); }
};

TEST(EnableDisableBannerTest, EachMenuAndEndScreenShowsTheBannerWhileItIsUp) {
    struct Case {
        const char* name;
        std::function<engine::GameObject*(Scene&)> open;
        std::function<void(Scene&, engine::GameObject*)> close;
        // True for cases that start play and so leave the home screen; the loop gives them a fresh
        // scene.
        bool fromPlay = false;
    };
    const Case cases[] = {
        {"settings",
         [](Scene& s) {
             s.tap(*s.cs().taptoplay->find("menu/btnSetting"));
             return s.cs().panelSetting;
         },
         [](Scene& s, engine::GameObject* p) { s.tapAt(p, "card/ok"); }},
        {"quit dialog",
         [](Scene& s) {
             // The back press is only queued here; the frame after it lets the quit dialog open
             // before its panel is returned.
             s.rt.queueBack();
             s.frame();
             return s.cs().panelQuit;
         },
         [](Scene& s, engine::GameObject* p) { s.tapAt(p, "card/no"); }},
        {"daily gift",
         [](Scene& s) {
             s.tap(*s.cs().taptoplay->find("menu/btnDailyGift"));
             return s.cs().panelDailyGift;
         },
         [](Scene& s, engine::GameObject* p) { s.tapAt(p, "card/close"); }},
        {"lucky wheel",
         [](Scene& s) {
             s.tap(*s.cs().taptoplay->find("menu/btnSpin"));
             return s.cs().panelSpin;
         },
         [](Scene& s, engine::GameObject* p) { s.tapAt(p, "close"); }},
        {"free spin",
         [](Scene& s) {
             s.tap(*s.cs().taptoplay->find("menu/btnSpinDaily"));
             return s.cs().panelSpindaily;
         },
         [](Scene& s, engine::GameObject* p) { s.tapAt(p, "close"); }},
        {"win screen",
         [](Scene& s) {
             s.cs().clickStartGame();
             s.cs().showWinLevel();
             // The win screen opens 3 s after the call, so 93 frames end just past it.
             s.run(3.1f);
             return s.cs().panelGameWin;
         },
         [](Scene& s, engine::GameObject* p) { s.tapAt(p, "panel/next"); }, true},
        {"game over",
         [](Scene& s) {
             s.cs().clickStartGame();
             s.cs().showGameOver();
             // Game over comes sooner, after 2 s; 63 frames are enough.
             s.run(2.1f);
             return s.cs().panelGameLose;
         },
         [](Scene& s, engine::GameObject* p) { s.tapAt(p, "panel/home"); }, true},
    };
    // The menus open one after another on one home screen; each end screen in a play
    // scene of its own.
    auto s = std::make_unique<Scene>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromPlay) s = std::make_unique<Scene>();
        // Without this, a banner left up by the previous case would satisfy the check after
        // opening.
        ASSERT_FALSE(bannerUp());
        engine::GameObject* panel = c.open(*s);
        ASSERT_TRUE(panel && panel->activeInHierarchy());
        EXPECT_TRUE(bannerUp());
        // A second look one second later catches a banner that only flashes up as the panel opens.
        s->run(1);
        EXPECT_TRUE(bannerUp());
        c.close(*s, panel);
        s->frame();
        EXPECT_FALSE(bannerUp());
    }
}

TEST(EnableDisableBannerTest, TheRatePopupClosingOverTheWinScreenLeavesTheBannerUp) {
    Scene s;
    s.cs().clickStartGame();
    s.cs().showWinLevel();
    s.run(3.1f);
    ASSERT_TRUE(bannerUp());
    s.cs().showRatePopUp();
    s.cs().clickRateMeLater();
    s.frame();
    // Confirms the popup really closed, so the banner check below covers the moment after its
    // closing.
    EXPECT_FALSE(s.cs().panelRate->activeSelf());
    EXPECT_TRUE(bannerUp());
}

}  // namespace
