// The menus as a player meets them in the real program, headless: no banner over the
// loading screen or the bare home screen, Esc on the home screen asks before quitting, Esc
// in play pauses into the back dialog with the banner up, going home from there starts the
// home screen at full speed with the banner put away, and the settings' sound slider saves
// the effects volume as it moves.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameProgramRun.h"

namespace {

using programrun::GameProgramRun;

constexpr int kStartTap = 200;  // the home screen is up; a tap starts play
const char* const kBackDialog = "Canvas/panelBackMainMenu";
const char* const kHome = "Canvas/taptoplay";

bool bannerShown(const GameProgramRun& r) {
    return r.component("AdManager", "AdManager")["bannerShown"].get<bool>();
}

TEST(MenusProgram, TheBackKeyTheBackDialogAndTheSettings) {
    struct Case {
        const char* name;
        std::function<void(GameProgramRun&)> script;
        int frames;
        std::function<void(const GameProgramRun&)> check;
    };
    const Case cases[] = {
        {"the loading screen shows no banner", [](GameProgramRun&) {}, 30,
         [](const GameProgramRun& r) {
             EXPECT_EQ(r.dump()["scene"], "Loading");
             EXPECT_FALSE(bannerShown(r));
             EXPECT_FALSE(
                 r.component("AdManager/HouseAds", "HouseAdPlayer")["bannerShown"].get<bool>());
         }},
        {"the home screen shows no banner", [](GameProgramRun&) {}, 150,
         [](const GameProgramRun& r) {
             EXPECT_TRUE(r.shown(kHome));
             EXPECT_FALSE(bannerShown(r));
         }},
        {"Esc on the home screen opens the quit dialog",
         [](GameProgramRun& r) {
             r.picture(150, "home");
             r.back(160);
             r.picture(189, "banner");
         },
         190,
         [](const GameProgramRun& r) {
             EXPECT_TRUE(r.shown("Canvas/panelQuit"));
             EXPECT_TRUE(r.shown(kHome));
             EXPECT_EQ(r.timeScale(), 1);
         }},
        {"Esc in play pauses into the back dialog",
         [](GameProgramRun& r) {
             r.tap(kStartTap, {0, 0});
             r.back(500);
             r.picture(529, "back-dialog");
         },
         530,
         [](const GameProgramRun& r) {
             EXPECT_TRUE(r.shown(kBackDialog));
             EXPECT_FALSE(r.shown(kHome));
             EXPECT_FALSE(r.shown("Canvas/panelQuit"));
             EXPECT_EQ(r.timeScale(), 0);
             EXPECT_TRUE(bannerShown(r));
         }},
        {"home from the back dialog starts at full speed with the banner hidden",
         [](GameProgramRun& r) {
             r.tap(kStartTap, {0, 0});
             r.back(500);
             r.tap(540, {0, -170});  // the dialog's home button
         },
         600,
         [](const GameProgramRun& r) {
             EXPECT_TRUE(r.shown(kHome));
             EXPECT_FALSE(r.shown("Canvas/panelGamePlay"));
             EXPECT_FALSE(r.shown(kBackDialog));
             EXPECT_EQ(r.timeScale(), 1);
             EXPECT_FALSE(bannerShown(r));
             EXPECT_FALSE(
                 r.component("AdManager/HouseAds", "HouseAdPlayer")["bannerShown"].get<bool>());
         }},
        {"the sound slider moves and saves the effects volume only",
         [](GameProgramRun& r) {
             r.tap(160, {-296, 574});  // the gear
             // The sound slider's handle sits at 0.5, the middle of its 320-unit track (the
             // row at 10, the track 16 below it); dragged 80 units right.
             const engine::Vec2 from = programrun::screenOf({60, -6});
             r.line("200 down 0 " + std::to_string(from.x) + " " + std::to_string(from.y));
             for (int i = 1; i <= 8; ++i) {
                 r.line(std::to_string(200 + i) + " move 0 " +
                        std::to_string(from.x + 10.0f * static_cast<float>(i)) + " " +
                        std::to_string(from.y));
             }
             r.line("210 up 0 " + std::to_string(from.x + 80) + " " + std::to_string(from.y));
             r.picture(229, "settings");
         },
         230,
         [](const GameProgramRun& r) {
             EXPECT_TRUE(r.shown("Canvas/panelSetting"));
             EXPECT_NEAR(r.stored(Progress::sound), 0.75f, 0.01f);
             EXPECT_FALSE(r.fromSave([](engine::Store& s) { return s.hasKey("music"); }));
             EXPECT_TRUE(bannerShown(r));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameProgramRun r(std::to_string(&c - cases));
        c.script(r);
        ASSERT_TRUE(r.run(c.frames));
        c.check(r);
    }
}

}  // namespace
