// The menus: home buttons open their screens, the settings sliders set and save one volume
// each, the back dialog pauses and resumes, and the back key and a focus loss do what a
// player expects on each screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../rewards/RewardFixture.h"
#include "engine/AppServices.h"
#include "engine/AudioSource.h"
#include "engine/Store.h"
#include "engine/ui/Slider.h"
#include "rewards/SpinLucky.h"

namespace {

using rewardtest::RewardScene;

// Drives the menus through taps, queued input and direct handler calls, then reads back panels,
// time scale, store and app services. Each test builds its own RewardScene from this one fixed
// time and calls start() before touching the canvas script. Input takes effect through frames, so
// queued events are followed by a frame before anything is checked.
constexpr engine::DateTime kNow{2027, 1, 6, 10, 0, 0};

// The result of find is dereferenced unchecked, so the name must exist under the home screen's
// menu.
engine::GameObject& homeButton(RewardScene& s, const char* name) {
    return *s.cs().taptoplay->find(std::string("menu/") + name);
}

// A null panel counts as closed, so a check that a panel is not up also passes when the pointer
// was never set. A panel under an inactive parent counts as closed too.
bool up(const engine::GameObject* panel) {
    return panel && panel->activeInHierarchy();
}

TEST(MenusTest, HomeButtonsOpenTheirScreens) {
    RewardScene s(kNow);
    s.start();
    struct Case {
        const char* button;
        std::function<engine::GameObject*(CanvasScript&)> panel;
    };
    const Case cases[] = {
        {"btnDailyGift", [](CanvasScript& cs) { return cs.panelDailyGift; }},
        {"btnSpin", [](CanvasScript& cs) { return cs.panelSpin; }},
        {"btnSpinDaily", [](CanvasScript& cs) { return cs.panelSpindaily; }},
        {"btnSetting", [](CanvasScript& cs) { return cs.panelSetting; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::GameObject* panel = c.panel(s.cs());
        // Needed before the next check, which a null panel would pass.
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(up(panel));
        s.tap(homeButton(s, c.button));
        EXPECT_TRUE(up(panel));
        EXPECT_TRUE(s.onHomeScreen());  // a menu tap does not start play
        // All four buttons share one scene, so each screen is put away before the next button is
        // tapped.
        panel->setActive(false);
        s.frame();
    }
}

TEST(MenusTest, MoreGamesOpensTheAddressFromTheSettings) {
    RewardScene s(kNow);
    s.start();
    // Set before the tap, because the button's handler has to find the address there.
    s.cs().moreGamesAddress = "https://example.com/more-games";
    s.tap(homeButton(s, "btnMoreGames"));
    const auto& app = s.rt.system<engine::AppServices>();
    EXPECT_EQ(app.openedCount(), 1);
    EXPECT_EQ(app.lastOpenedURL(), "https://example.com/more-games");
}

TEST(MenusTest, SettingsOnAFreshInstallShowBothSlidersAtOneHalfAndWriteNothing) {
    RewardScene s(kNow);
    s.start();
    // Both sliders are moved off 0.5 first, so that reading 0.5 later proves that opening the
    // settings set them. Notifying here could save a volume and spoil the checks for missing keys.
    s.cs().sliderMusic->setValueWithoutNotify(0.1f);
    s.cs().sliderSound->setValueWithoutNotify(0.9f);
    s.cs().clickSettingBtn();
    EXPECT_TRUE(up(s.cs().panelSetting));
    EXPECT_FLOAT_EQ(s.cs().sliderMusic->value(), 0.5f);
    EXPECT_FLOAT_EQ(s.cs().sliderSound->value(), 0.5f);
    EXPECT_FALSE(s.rt.store().hasKey("music"));
    EXPECT_FALSE(s.rt.store().hasKey("sound"));
}

TEST(MenusTest, EachSliderSetsAndSavesItsOwnVolumeOnly) {
    struct Case {
        const char* moved;
        bool music;
    };
    for (const Case c : {Case{"music", true}, Case{"sound", false}}) {
        SCOPED_TRACE(c.moved);
        // A new scene for each case: the second one expects no music key, which the first has just
        // saved.
        RewardScene s(kNow);
        s.start();
        s.cs().clickSettingBtn();
        engine::Slider* moved = c.music ? s.cs().sliderMusic : s.cs().sliderSound;
        // Dragged by hand: down at the left end of the track, along to 80 %.
        const auto* canvas = s.cs().gameObject().getComponent<engine::Canvas>();
        const engine::UiBounds b = engine::uiRect(moved->gameObject()).canvasBounds();
        // One unit inside the left edge, so that the press lands on the slider and not on its
        // border.
        const engine::Vec2 from = canvas->canvasToScreen({b.min.x + 1, b.centre().y});
        const engine::Vec2 to = canvas->canvasToScreen({b.min.x + 0.8f * b.size().x, b.centre().y});
        // Down, Move and Up carry the same number, 3, so they form one drag, with a frame after
        // each.
        s.rt.queuePointer({engine::PointerPhase::Down, 3, from});
        s.frame();
        s.rt.queuePointer({engine::PointerPhase::Move, 3, to});
        s.frame();
        // Read while the pointer is still down. The checks after the release compare with this
        // value, so lifting at the same spot must not change it.
        const float live = moved->value();
        EXPECT_NEAR(live, 0.8f, 0.02f);
        s.rt.queuePointer({engine::PointerPhase::Up, 3, to});
        s.frame();

        const SoundManager& sm = *SoundManager::instance;
        const float musicVol = sm.musicChannel()->volume();
        const float soundVol = sm.effectsChannel()->volume();
        EXPECT_FLOAT_EQ(c.music ? musicVol : soundVol, live);
        // The slider that was not moved must leave its channel at the default of one half.
        EXPECT_FLOAT_EQ(c.music ? soundVol : musicVol, 0.5f);
        const engine::Store& st = s.rt.store();
        // The fallback of -1 lies outside the volume range, so a missing key cannot pass for a
        // saved value.
        EXPECT_FLOAT_EQ(st.getFloat(c.moved, -1), live);
        EXPECT_FALSE(st.hasKey(c.music ? "sound" : "music"));
        EXPECT_FALSE(st.hasPendingWrites());  // saved at once

        // Reopened, the settings show what was saved.
        s.cs().panelSetting->setActive(false);
        s.cs().clickSettingBtn();
        EXPECT_FLOAT_EQ(moved->value(), live);
    }
}

// One scene goes through all three exits in turn. Resume and rate both close the dialog and bring
// the time scale back to 1, so the dialog is opened again before the next exit is tried.
TEST(MenusTest, TheBackDialogPausesAndEveryWayOutResumesOrGoesHome) {
    RewardScene s(kNow);
    s.start();
    s.cs().clickStartGame();
    s.frames(3);
    ASSERT_TRUE(s.playing());
    s.tap(*s.cs().panelGamePlay->find("btnPause"));
    EXPECT_TRUE(up(s.cs().panelBackMainMenu));
    EXPECT_FLOAT_EQ(s.rt.time().timeScale(), 0);

    s.tap(*s.cs().panelBackMainMenu->find("card/resume"));
    EXPECT_FALSE(up(s.cs().panelBackMainMenu));
    EXPECT_FLOAT_EQ(s.rt.time().timeScale(), 1);

    s.cs().storePageAddress = "https://example.com/store";
    s.cs().clickBackMainMenu();
    s.tap(*s.cs().panelBackMainMenu->find("card/rate"));
    EXPECT_FALSE(up(s.cs().panelBackMainMenu));
    EXPECT_FLOAT_EQ(s.rt.time().timeScale(), 1);
    EXPECT_EQ(Progress::read(s.rt.store(), Progress::rated), 1);
    EXPECT_EQ(s.rt.system<engine::AppServices>().lastOpenedURL(), "https://example.com/store");

    s.cs().clickBackMainMenu();
    // Counted just before the tap, so the difference of one is the load caused by the home button
    // alone.
    const int64_t loads = s.rt.sceneLoadCount();
    s.tap(*s.cs().panelBackMainMenu->find("card/home"));
    EXPECT_EQ(s.rt.sceneLoadCount(), loads + 1);
    s.frame();
    EXPECT_TRUE(s.onHomeScreen());
}

// What the back key does, screen by screen.
struct BackCase {
    const char* name;
    // Runs after start() and before the key press. It must hold something callable, since calling
    // an empty std::function throws; the home case therefore passes a lambda that does nothing.
    std::function<void(RewardScene&)> setUp;
    std::function<void(RewardScene&)> check;
};

// Has the signature of a setUp step, so a case can name it directly.
void play(RewardScene& s) {
    s.cs().clickStartGame();
    s.frames(3);
}

TEST(MenusTest, TheBackKeyOnEachScreen) {
    const BackCase cases[] = {
        {"home opens the quit dialog", [](RewardScene&) {},
         [](RewardScene& s) {
             EXPECT_TRUE(up(s.cs().panelQuit));
             EXPECT_TRUE(s.onHomeScreen());
         }},
        {"the quit dialog closes", [](RewardScene& s) { s.cs().showQuitDialog(); },
         [](RewardScene& s) {
             EXPECT_FALSE(up(s.cs().panelQuit));
             EXPECT_FALSE(s.rt.quitRequested());
         }},
        {"settings close and open nothing else", [](RewardScene& s) { s.cs().clickSettingBtn(); },
         [](RewardScene& s) {
             EXPECT_FALSE(up(s.cs().panelSetting));
             EXPECT_FALSE(up(s.cs().panelQuit));
         }},
        {"the daily gift closes", [](RewardScene& s) { s.cs().clickShowDailyGift(); },
         [](RewardScene& s) { EXPECT_FALSE(up(s.cs().panelDailyGift)); }},
        {"the free spin closes", [](RewardScene& s) { s.cs().clickShowSpinDaily(); },
         [](RewardScene& s) { EXPECT_FALSE(up(s.cs().panelSpindaily)); }},
        {"a turning wheel keeps its screen",
         [](RewardScene& s) {
             s.cs().clickShowSpin();
             s.frame();
             // With the wheel turning, the key must neither close this screen nor fall through to
             // the quit dialog.
             s.cs().panelSpin->getComponentInChildren<SpinLucky>()->startRotate(nullptr);
         },
         [](RewardScene& s) {
             EXPECT_TRUE(up(s.cs().panelSpin));
             EXPECT_FALSE(up(s.cs().panelQuit));
         }},
        {"play pauses into the back dialog", play,
         [](RewardScene& s) {
             EXPECT_TRUE(up(s.cs().panelBackMainMenu));
             EXPECT_FLOAT_EQ(s.rt.time().timeScale(), 0);
         }},
        {"the back dialog resumes",
         [](RewardScene& s) {
             play(s);
             s.cs().clickBackMainMenu();
         },
         [](RewardScene& s) {
             EXPECT_FALSE(up(s.cs().panelBackMainMenu));
             EXPECT_FLOAT_EQ(s.rt.time().timeScale(), 1);
         }},
        {"the tutorial closes, play goes on",
         [](RewardScene& s) {
             play(s);
             // Two things could answer the key here, the hint and the running level. Only the hint
             // may, so the back dialog must stay closed.
             s.cs().panelTut->setActive(true);
         },
         [](RewardScene& s) {
             EXPECT_FALSE(up(s.cs().panelTut));
             EXPECT_FALSE(up(s.cs().panelBackMainMenu));
         }},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        RewardScene s(kNow);
        s.start();
        c.setUp(s);
        // One press and one frame: a case that closes a panel also shows that the same press opens
        // nothing further where it checks for that.
        s.rt.queueBack();
        s.frame();
        c.check(s);
    }
}

TEST(MenusTest, LosingFocusPausesARunningLevelOnly) {
    {
        // The inner block destroys this scene before the next one is built, so the two never exist
        // together.
        RewardScene s(kNow);
        s.start();
        s.rt.queuePause();
        s.frame();
        EXPECT_FALSE(up(s.cs().panelBackMainMenu));  // the home screen has nothing to pause
        EXPECT_FLOAT_EQ(s.rt.time().timeScale(), 1);
    }
    RewardScene s(kNow);
    s.start();
    play(s);
    s.rt.queuePause();
    s.frame();
    EXPECT_TRUE(up(s.cs().panelBackMainMenu));
    EXPECT_FLOAT_EQ(s.rt.time().timeScale(), 0);
    // A second loss while paused leaves it as it is; the player resumes.
    s.rt.queuePause();
    s.frame();
    EXPECT_TRUE(up(s.cs().panelBackMainMenu));
    // A single resume must restore full speed after two focus losses, so pauses do not add up.
    s.cs().clickBackFromDialogBak();
    EXPECT_FLOAT_EQ(s.rt.time().timeScale(), 1);
}

TEST(MenusTest, QuitAsksTheAppToEnd) {
    RewardScene s(kNow);
    s.start();
    s.cs().showQuitDialog();
    s.tap(*s.cs().panelQuit->find("card/yes"));
    // Quitting is a request flag on the runtime, so the test can read it afterwards. The back key
    // on the same dialog must leave it unset.
    EXPECT_TRUE(s.rt.quitRequested());
}

}  // namespace
