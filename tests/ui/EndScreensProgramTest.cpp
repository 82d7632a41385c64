// The end of a level as a player meets it in the real program, headless: the first death
// brings the rescue offer, whose video stands the archer up again (or, when the video
// fails, leaves the offer up under the message box); an offer left to run out ends in the
// game-over screen; a won level shows the win screen, pays its prize into the save and,
// on the sixth level, asks for a rating.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameProgramRun.h"
#include "ui/CanvasScript.h"

namespace {

using programrun::GameProgramRun;

constexpr int kStartTap = 200;  // the home screen is up; a tap starts play

// One short level: a single plain enemy, no obstacle.
void oneDuelLevel(GameProgramRun& r) {
    r.useData([](const std::string& file, nlohmann::json& j) {
        if (file == "levels.json") j["levels"] = {{{"arrRamps", {{{"enemy", "E1"}}}}}};
    });
}

// A duel the player loses fast: the saved level is far on, where an enemy arrow costs more
// than the archer's whole health (30 + 2 x 50), and with this seed the enemy's third arrow
// hits, so the archer falls at about frame 980 and the offer opens 4 s later.
constexpr int kFatalLevel = 50;
constexpr uint64_t kFatalSeed = 2;
const engine::Vec2 kWatchVideo{0, -280};  // the offer's video button, on the canvas

void fatalDuel(GameProgramRun& r) {
    oneDuelLevel(r);
    r.prepareSave([](engine::Store& s) { Progress::write(s, Progress::level, kFatalLevel); });
    r.tap(kStartTap, {0, 0});
}

// Presses where the video button is, every half second from a little before the offer can
// open until well after: presses before it opens fall on the duel and draw nothing.
void pressWatchVideo(GameProgramRun& r) {
    for (int f = 1100; f <= 1400; f += 30) r.tap(f, kWatchVideo);
}

const char* const kRescue = "Canvas/panelGameRescure";
const char* const kPlayer = "Player";

TEST(EndScreensProgram, AWatchedVideoStandsTheArcherUpWithFullHealth) {
    GameProgramRun r;
    fatalDuel(r);
    pressWatchVideo(r);
    r.picture(1400, "video");
    ASSERT_TRUE(r.run(1600, "--ads finished", kFatalSeed));
    const nlohmann::json man = r.component(kPlayer, "ArcherMan");
    ASSERT_TRUE(man.is_object());
    EXPECT_TRUE(man["rescuredHero"].get<bool>());  // it did fall, and the offer was spent
    EXPECT_EQ(man["hp"], man["hp0"]);
    EXPECT_TRUE(r.shown(kPlayer));
    EXPECT_FALSE(man["ragdoll"].get<bool>());
    // The house video ran to its end behind it.
    const nlohmann::json ads = r.component("AdManager/HouseAds", "HouseAdPlayer");
    EXPECT_FALSE(ads["videoPlaying"].get<bool>());
    EXPECT_NEAR(ads["videoElapsed"].get<double>(), 5, 0.1);
    EXPECT_FALSE(r.shown(kRescue));
    EXPECT_FALSE(r.shown("Canvas/panelGameLose"));
    EXPECT_TRUE(r.shown("Canvas/panelGamePlay"));
    EXPECT_EQ(r.timeScale(), 1);
}

TEST(EndScreensProgram, AFailedVideoShowsTheMessageBoxAndTheOfferStays) {
    GameProgramRun r;
    fatalDuel(r);
    pressWatchVideo(r);
    ASSERT_TRUE(r.run(1500, "--ads failed", kFatalSeed));
    EXPECT_TRUE(r.shown("Canvas/popups/panelMessageBox"));
    EXPECT_TRUE(r.shown(kRescue));
    EXPECT_EQ(r.timeScale(), 0);
    // The countdown stopped at the press: well short of running out.
    EXPECT_GT(r.component(kRescue, "RescurePlayer")["time"].get<double>(), 5);
    EXPECT_FALSE(r.shown(kPlayer));
    EXPECT_EQ(r.component(kPlayer, "ArcherMan")["hp"], 0);
    EXPECT_FALSE(r.shown("Canvas/panelGameLose"));
}

TEST(EndScreensProgram, AnOfferLeftToRunOutEndsInTheGameOverScreen) {
    GameProgramRun r;
    fatalDuel(r);
    // Death at about 980, the offer at 1220, ten seconds of countdown, then 2 s more.
    r.picture(1290, "rescue");
    r.picture(2099, "gameover");
    ASSERT_TRUE(r.run(2100, "--ads finished", kFatalSeed));
    EXPECT_FALSE(r.shown(kRescue));
    EXPECT_LE(r.component(kRescue, "RescurePlayer")["time"].get<double>(), 0);
    EXPECT_TRUE(r.shown("Canvas/panelGameLose"));
    EXPECT_EQ(r.timeScale(), 0);
    EXPECT_EQ(r.text("Canvas/panelGameLose/panel/panel/Score"), "0");
    EXPECT_EQ(r.text("Canvas/panelGameLose/panel/panel/Best"), "Best : 0");
}

TEST(EndScreensProgram, AWonLevelShowsTheWinScreenSavesTheLuckyPrizeAndAsksForARating) {
    struct Case {
        int level;   // saved before the run, counted from 0
        int frames;  // the run's length
        bool toastUp;
        bool ratePopup;
    };
    for (const Case c : {Case{0, 1170, true, false}, Case{5, 1330, false, true}}) {
        SCOPED_TRACE(c.level);
        GameProgramRun r(std::to_string(c.level));
        // A level of one duel, and a bow that fells the enemy with any hit.
        r.useData([](const std::string& file, nlohmann::json& j) {
            if (file == "levels.json") j["levels"] = {{{"arrRamps", {{{"enemy", "E1"}}}}}};
            if (file == "bows.json") j["arrInfoBow"][0]["atk"] = 1000;
        });
        r.prepareSave([&](engine::Store& s) { Progress::write(s, Progress::level, c.level); });
        r.tap(kStartTap, {0, 0});
        r.tap(720, {0, -400});  // the first level's tutorial: "got it" (the duel waits for it)
        // A full draw from the middle of the screen, back and down at 30 degrees, and the
        // release: the arrow strikes the enemy's head at about frame 830, for three times
        // the bow's attack in points.
        const float kCos30 = 0.8660254f;
        engine::Vec2 at{500, 600};
        r.line("760 down 0 500 600");
        for (int i = 1; i <= 20; ++i) {
            const float f = static_cast<float>(i) / 20;
            at = {500 - f * 200 * kCos30, 600 - f * 100};
            r.line(std::to_string(760 + i) + " move 0 " + std::to_string(at.x) + " " +
                   std::to_string(at.y));
        }
        r.line("795 up 0 " + std::to_string(at.x) + " " + std::to_string(at.y));
        // The enemy falls, a second later the level is over, 3 s later the win screen,
        // half a second after that the prize's toast (up for 2.5 s, until about frame
        // 1290), and half a second later again the rate popup where it comes.
        r.picture(c.frames - 1, c.ratePopup ? "rate" : "win");
        ASSERT_TRUE(r.run(c.frames));
        ASSERT_TRUE(r.shown("Canvas/panelGameWin"));
        EXPECT_EQ(r.text("Canvas/panelGameWin/panel/panel/Score"), "3000");
        EXPECT_EQ(r.text("Canvas/panelGameWin/panel/panel/Best"), "Best : 3000");
        EXPECT_EQ(r.stored(Progress::score), 3000);
        // The toast shows one of the lucky values; the screen the balance before it; the
        // save holds both added up.
        EXPECT_EQ(r.shown("Canvas/popups/toastCoin"), c.toastUp);
        const int prize = std::stoi(r.text("Canvas/popups/toastCoin/row/amount"));
        const auto& lucky = CanvasScript::kLuckyValues;
        EXPECT_NE(std::find(lucky.begin(), lucky.end(), prize), lucky.end()) << prize;
        const std::string coinLine = r.text("Canvas/panelGameWin/panel/panel/Coin");
        ASSERT_EQ(coinLine.rfind("Coin : ", 0), 0u) << coinLine;
        const int before = std::stoi(coinLine.substr(7));
        EXPECT_GT(before, Progress::coins.fallback);  // the enemy's coins came in
        EXPECT_EQ(r.stored(Progress::coins), before + prize);
        EXPECT_EQ(r.component("Canvas", "CanvasScript")["coins"], before + prize);
        EXPECT_EQ(r.shown("Canvas/panelRate"), c.ratePopup);
        EXPECT_EQ(r.timeScale(), 1);
        // The stars: the archer lost at most a quarter of its health and was not rescued.
        const nlohmann::json man = r.component("Player", "ArcherMan");
        ASSERT_TRUE(man.is_object());
        EXPECT_FALSE(man["rescuredHero"].get<bool>());
        EXPECT_LE(man["hpLost"].get<int>() * 4, man["hp0"].get<int>());
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(r.shown("Canvas/panelGameWin/panel/star" + std::to_string(i) + "/lit"))
                << i;
        }
        EXPECT_EQ(r.text("Canvas/panelGameWin/panel/starsRule"), CanvasScript::starsRule(3));
    }
}

// The stars' rule at its edges: a quarter of the full health lost still earns three, one
// point more two; a win after the rescue one, however little else was lost.
TEST(EndScreensProgram, TheStarsRuleAtItsEdges) {
    struct Case {
        int hpLost, hp0;
        bool rescued;
        int stars;
    };
    const Case cases[] = {
        {0, 100, false, 3},   {25, 100, false, 3}, {26, 100, false, 2},
        {130, 130, false, 2}, {0, 100, true, 1},   {100, 100, true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanvasScript::starsFor(c.hpLost, c.hp0, c.rescued), c.stars)
            << c.hpLost << "/" << c.hp0 << (c.rescued ? " rescued" : "");
    }
    EXPECT_STRNE(CanvasScript::starsRule(1), CanvasScript::starsRule(2));
    EXPECT_STRNE(CanvasScript::starsRule(2), CanvasScript::starsRule(3));
}

}  // namespace
