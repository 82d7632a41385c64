// The back key and the back dialog as a player meets them in the real program, headless:
// Esc on the home screen asks before quitting, Esc in play pauses into the back dialog
// with the banner up, and going home from there starts the home screen at full speed with
// the banner put away.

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

TEST(MenusProgram, TheBackKeyAndTheBackDialog) {
    struct Case {
        const char* name;
        std::function<void(GameProgramRun&)> script;
        int frames;
        std::function<void(const GameProgramRun&)> check;
    };
    const Case cases[] = {
        {"Esc on the home screen opens the quit dialog", [](GameProgramRun& r) { r.back(160); },
         170,
         [](const GameProgramRun& r) {
             EXPECT_TRUE(r.shown("Canvas/panelQuit"));
             EXPECT_TRUE(r.shown(kHome));
             EXPECT_EQ(r.timeScale(), 1);
         }},
        {"Esc in play pauses into the back dialog",
         [](GameProgramRun& r) {
             r.tap(kStartTap, {0, 0});
             r.back(500);
         },
         510,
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
             r.tap(540, {0, -190});  // the dialog's home button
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
