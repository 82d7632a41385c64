// The two-player duel as players meet it in the real program, headless: two automatic
// players play a whole match to its winner screen; two fingers draw and let go in the same
// frames and both arrows fly; REMATCH starts again from 0 - 0 and HOME leads back to the
// home screen; the back key, the pause button and a lost focus pause (and a drag held
// through the pause shoots nothing); and nothing in the saved progress changes over a match.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameProgramRun.h"
#include "content/VersusButton.h"
#include "data/DataBow.h"

namespace {

namespace fs = std::filesystem;
using programrun::GameProgramRun;
using programrun::screenOf;

constexpr int kVersusTap = 200;  // the home screen is up: 2 PLAYERS
const char* const kMatch = "Canvas";
const char* const kWinner = "Canvas/panelWinner";
const char* const kBack = "Canvas/panelBackMainMenu";
const char* const kPlayer[2] = {"Player1", "Player2"};
// The winner screen's buttons, on the canvas.
const engine::Vec2 kRematch{0, -80};
const engine::Vec2 kHome{0, -200};

// Every key of the save with its value as text.
std::map<std::string, std::string> storeContents(const GameProgramRun& r) {
    return r.fromSave([](const engine::Store& s) {
        std::map<std::string, std::string> all;
        for (const std::string& key : s.keys()) all[key] = s.getString(key, "");
        return all;
    });
}

// The event lines of a recorded script (those that start with a frame number) up to and
// including `lastFrame`.
std::vector<std::string> recordedEvents(const fs::path& script, int lastFrame) {
    std::vector<std::string> out;
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] < '0' || line[0] > '9') continue;
        if (std::stoi(line) <= lastFrame) out.push_back(line);
    }
    return out;
}

// The frame of the first press on the canvas point `at` in a recorded script, or -1.
int firstPressAt(const fs::path& script, engine::Vec2 at) {
    const engine::Vec2 p = screenOf(at);
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        int frame = 0;
        std::string phase;
        int id = 0;
        float x = 0, y = 0;
        if (ls >> frame >> phase >> id >> x >> y && phase == "down" && x == p.x && y == p.y) {
            return frame;
        }
    }
    return -1;
}

// A save well into the campaign, so that any change a match made would show.
void seasonedSave(GameProgramRun& r) {
    r.prepareSave([](engine::Store& s) {
        Progress::write(s, Progress::level, 7);
        Progress::write(s, Progress::coins, 4321);
        Progress::write(s, Progress::tripleArrow, 3);
        Progress::write(s, Progress::shield, 4);
        Progress::write(s, Progress::firer, 5);
        Progress::write(s, Progress::plusHP, 6);
        Progress::write(s, Progress::score, 999);
        Progress::write(s, Progress::firstTime, 1);
        // The fourth bow bought and upgraded once, and equipped.
        BowInfo bow;
        bow.atk = 42 + kUpgradeStep;
        bow.def = 6 + kUpgradeStep;
        bow.hp = 15 + kUpgradeStep;
        bow.numUpgraded = 1;
        bow.isBough = true;
        Progress::setBow(s, 3, bow);
        Progress::setCurrentBow(s, 3);
    });
}

const std::string kClock = "--clock 2027-01-06T10:00:00";

TEST(VersusProgram, TwoAutomaticPlayersPlayAMatchToItsWinnerAndTheSaveIsUntouched) {
    GameProgramRun r;
    seasonedSave(r);
    const std::map<std::string, std::string> before = storeContents(r);
    r.picture(880, "versus-banner");
    ASSERT_TRUE(r.run(30000, "--autoplay --versus --skill 0.8,0.5 " + kClock));
    const nlohmann::json m = r.component(kMatch, "VersusMatch");
    ASSERT_TRUE(m.is_object()) << "not in the versus scene";
    EXPECT_EQ(m["phase"], "over");
    const int winner = m["winner"].get<int>();
    ASSERT_TRUE(winner == 0 || winner == 1);
    const int w0 = m["wins"][0].get<int>(), w1 = m["wins"][1].get<int>();
    EXPECT_EQ(winner == 0 ? w0 : w1, 3);
    EXPECT_LT(winner == 0 ? w1 : w0, 3);
    EXPECT_EQ(m["roundsPlayed"].get<int>(), w0 + w1);
    EXPECT_EQ(m["matchesPlayed"], 1);
    EXPECT_TRUE(r.shown(kWinner));
    EXPECT_EQ(r.text("Canvas/panelWinner/card/winner"),
              "PLAYER " + std::to_string(winner + 1) + " WINS!");
    EXPECT_EQ(r.text("Canvas/panelWinner/card/tally"),
              std::to_string(w0) + " - " + std::to_string(w1));
    // The loser is down; both played with the equipped bow, at its full health.
    const nlohmann::json loser = r.component(kPlayer[1 - winner], "VersusArcher");
    EXPECT_EQ(loser["hp"], 0);
    for (const char* p : kPlayer) {
        const nlohmann::json a = r.component(p, "VersusArcher");
        EXPECT_EQ(a["hp0"], 100 + 15 + kUpgradeStep) << p;
        EXPECT_EQ(a["atk"], 42 + kUpgradeStep) << p;
        EXPECT_EQ(a["def"], 6 + kUpgradeStep) << p;
    }
    // No coins, boosters, level, score or anything else changed.
    EXPECT_EQ(storeContents(r), before);
}

TEST(VersusProgram, TwoFingersDrawAndLetGoInTheSameFramesAndBothArrowsFly) {
    GameProgramRun r;
    r.tap(kVersusTap, content::kVersusButtonAt);
    // Player 1 presses low and drags down-left, player 2 presses high and drags up-right:
    // each bow turns away from its own drag, toward the other archer.
    r.line("260 down 1 400 400");
    r.line("260 down 2 360 900");
    for (int i = 1; i <= 15; ++i) {
        r.line(std::to_string(260 + i) + " move 1 " + std::to_string(400 - 10 * i) + " " +
               std::to_string(400 - 5 * i));
        r.line(std::to_string(260 + i) + " move 2 " + std::to_string(360 + 10 * i) + " " +
               std::to_string(900 + 4 * i));
    }
    r.picture(285, "versus");
    r.line("290 up 1 250 325");
    r.line("290 up 2 510 960");
    ASSERT_TRUE(r.run(300));
    const double x1 = (*r.object(kPlayer[0]))["position"][0].get<double>();
    const double x2 = (*r.object(kPlayer[1]))["position"][0].get<double>();
    for (const char* p : kPlayer) {
        const nlohmann::json a = r.component(p, "VersusArcher");
        EXPECT_EQ(a["shots"], 1) << p;
        EXPECT_EQ(a["gauge"].get<double>() < 1, true) << p << " shot, so its gauge refills";
    }
    // Both arrows in the air: one heading right from player 1, one left from player 2.
    int fromLeft = 0, fromRight = 0;
    for (const auto& o : r.dump()["objects"]) {
        if (!o["active"].get<bool>()) continue;
        for (const auto& c : o["components"]) {
            if (c["type"] != "Arrow" || !c["isMoving"].get<bool>()) continue;
            const double x = o["position"][0].get<double>();
            if (x > x1 && x < x2) {
                (x - x1 < x2 - x ? fromLeft : fromRight) += 1;
            }
        }
    }
    EXPECT_EQ(fromLeft, 1);
    EXPECT_EQ(fromRight, 1);
}

TEST(VersusProgram, RematchStartsFromNothingAndHomeLeadsHome) {
    // A match played and recorded, then REMATCH for a second one; the recording replays it.
    GameProgramRun played("played");
    const fs::path script = played.dir() / "match.script";
    ASSERT_TRUE(played.run(60000, "--autoplay --versus --levels 2 --skill 0.9,0.6 --record '" +
                                      script.string() + "'"));
    const nlohmann::json second = played.component(kMatch, "VersusMatch");
    EXPECT_EQ(second["matchesPlayed"], 2);
    EXPECT_EQ(std::max(second["wins"][0].get<int>(), second["wins"][1].get<int>()), 3);
    EXPECT_LE(second["roundsPlayed"].get<int>(), 5);  // its own rounds, not both matches
    const int rematchAt = firstPressAt(script, kRematch);
    ASSERT_GT(rematchAt, 0) << "no REMATCH press recorded";

    // The whole recording replayed without the automatic player: the same two matches.
    GameProgramRun again("again");
    const int end = played.dump()["frame"].get<int>();
    for (const std::string& e : recordedEvents(script, end)) again.line(e);
    ASSERT_TRUE(again.run(end + 1));
    const nlohmann::json replayed = again.component(kMatch, "VersusMatch");
    for (const char* field : {"matchesPlayed", "wins", "roundsPlayed", "winner", "phase"}) {
        EXPECT_EQ(replayed[field], second[field]) << field;
    }

    // The recording replayed to just after the press: a new match, 0 - 0, round 1.
    GameProgramRun replay("replay");
    for (const std::string& e : recordedEvents(script, rematchAt + 2)) replay.line(e);
    ASSERT_TRUE(replay.run(rematchAt + 10));
    const nlohmann::json fresh = replay.component(kMatch, "VersusMatch");
    EXPECT_EQ(fresh["phase"], "playing");
    EXPECT_EQ(fresh["wins"], nlohmann::json::array({0, 0}));
    EXPECT_EQ(fresh["roundsPlayed"], 0);
    EXPECT_EQ(fresh["matchesPlayed"], 1);
    EXPECT_FALSE(replay.shown(kWinner));
    for (const char* p : kPlayer) {
        const nlohmann::json a = replay.component(p, "VersusArcher");
        EXPECT_EQ(a["hp"], a["hp0"]) << p;
        EXPECT_TRUE(replay.shown(p)) << p;
    }

    // The same recording to the first winner screen, then HOME: the home screen.
    GameProgramRun home("home");
    for (const std::string& e : recordedEvents(script, rematchAt - 5)) home.line(e);
    home.tap(rematchAt - 4, kHome);
    home.picture(rematchAt - 6, "versus-winner");
    ASSERT_TRUE(home.run(rematchAt + 30));
    EXPECT_EQ(home.dump()["scene"], "GamePlay");
    EXPECT_TRUE(home.shown("Canvas/taptoplay"));
}

TEST(VersusProgram, TheBackKeyAndALostFocusPauseIntoTheBackDialog) {
    struct Case {
        const char* name;
        std::vector<std::string> events;
        bool paused;
    };
    const Case cases[] = {
        {"back", {"260 back"}, true},
        {"back twice", {"260 back", "300 back"}, false},
        {"focus lost", {"260 pause"}, true},
        {"pause button", {"260 down 0 64 640", "262 up 0 64 640"}, true},
        {"resume", {"260 back", "300 down 0 360 690", "302 up 0 360 690"}, false},
        // A full draw held through the pause and let go after it shoots nothing.
        {"drag through a pause",
         {"250 down 1 400 400", "255 move 1 300 350", "260 move 1 230 310", "270 back",
          "280 move 1 220 300", "300 back", "310 move 1 210 300", "320 up 1 210 300"},
         false},
    };
    for (const Case& c : cases) {
        GameProgramRun r(std::string("-") + std::to_string(&c - cases));
        r.tap(kVersusTap, content::kVersusButtonAt);
        for (const std::string& e : c.events) r.line(e);
        ASSERT_TRUE(r.run(340)) << c.name;
        EXPECT_EQ(r.shown(kBack), c.paused) << c.name;
        EXPECT_EQ(r.timeScale(), c.paused ? 0.0 : 1.0) << c.name;
        EXPECT_EQ(r.component(kMatch, "VersusMatch")["paused"], c.paused) << c.name;
        EXPECT_EQ(r.component(kPlayer[0], "VersusArcher")["shots"], 0) << c.name;
    }
}

}  // namespace
