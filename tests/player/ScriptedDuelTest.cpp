// The game as the program runs it, from a fresh save, driven by an input script: a tap on
// the home screen, the tutorial's button, then a full draw back and down from the middle of
// the screen and a release. Read back from the scene dump at two moments: just after the
// shot, and once the arrow has struck the first enemy's head.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/Game.h"
#include "content/GameData.h"
#include "engine/App.h"
#include "player/ArcherMan.h"
#include "ui/CanvasScript.h"

namespace {

namespace fs = std::filesystem;

// Frames of the script (60 per second).
constexpr int kRelease = 795;
constexpr int kDragStart = 760;

void resetStatics() {
    game::freshStart();
}

class ScriptedDuel : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("player_scripted_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string error;
        ASSERT_TRUE(content::GameData::read(error).has_value()) << error;
    }
    void TearDown() override {
        resetStatics();
        fs::remove_all(dir);
    }

    // Runs the script up to `frames` and returns the dump.
    nlohmann::json run(int frames) {
        const std::string script = (dir / "duel.script").string();
        std::ofstream s(script);
        s << "archer-duel-script 1\nseed 1\nstep 0.0166666675\nscreen 720 1280\n";
        s << "200 down 0 360 640\n202 up 0 360 640\n";  // start play
        // The tutorial's "got it", low in the middle of the screen; the duel waits for it.
        s << "720 down 0 360 240\n722 up 0 360 240\n";
        // 200 pixels (200 canvas units) back and down at 30 degrees, in 20 moves.
        const float r = 30 * 3.14159265f / 180;
        float x = 500, y = 600;
        s << kDragStart << " down 0 " << x << ' ' << y << '\n';
        for (int i = 1; i <= 20; ++i) {
            const float f = static_cast<float>(i) / 20;
            x = 500 - f * 200 * std::cos(r);
            y = 600 - f * 200 * std::sin(r);
            s << kDragStart + i << " move 0 " << x << ' ' << y << '\n';
        }
        s << kRelease << " up 0 " << x << ' ' << y << '\n';
        s << "end " << frames << '\n';
        s.close();

        resetStatics();
        engine::AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.step = 1.0f / 60.0f;
        o.seed = 1;
        o.scriptPath = script;
        o.saveDir = (dir / "save").string();
        o.dumpPath = (dir / "dump.json").string();
        {
            engine::App app(o, game::appSetup());
            game::registerScenes(app.runtime());
            EXPECT_EQ(app.run(game::firstScene()), 0);
        }
        std::ifstream in(o.dumpPath);
        return nlohmann::json::parse(in);
    }

    fs::path dir;
};

const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"]) {
        if (o["path"] == path) return &o;
    }
    return nullptr;
}

const nlohmann::json* component(const nlohmann::json& o, const std::string& type) {
    for (const auto& c : o["components"]) {
        if (c["type"] == type) return &c;
    }
    return nullptr;
}

TEST_F(ScriptedDuel, TheReleaseSendsAnArrowAwayAndTheNextOneIsNocked) {
    // 0.2 s and two frames after the release.
    const nlohmann::json dump = run(kRelease + 14);
    const nlohmann::json* player = objectAt(dump, "Player");
    ASSERT_NE(player, nullptr);
    const float px = (*player)["position"][0];
    // The arrow shot: a root on layer "Arrow", flying, up and right of the archer, already
    // turned down from its launch (about 28 degrees) by its curving path.
    const nlohmann::json* shot = objectAt(dump, "Arrow");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ((*shot)["layer"], "Arrow");
    EXPECT_EQ((*component(*shot, "Arrow"))["isMoving"], true);
    EXPECT_GT((*shot)["position"][0].get<float>(), px + 3);
    const float rot = (*shot)["rotation"];
    EXPECT_GT(rot, 10);
    EXPECT_LT(rot, 25);
    // The markers are put away; a new arrow is in the hand, on layer "Coin".
    EXPECT_EQ((*objectAt(dump, "Canvas/panelGamePlay/p1"))["activeSelf"], false);
    EXPECT_EQ((*objectAt(dump, "Canvas/panelGamePlay/p2"))["activeSelf"], false);
    const nlohmann::json* nocked =
        objectAt(dump, "Player/bone/than/taytrai1/taytrai2/taytrai3/posLHand/Arrow");
    ASSERT_NE(nocked, nullptr);
    EXPECT_EQ((*nocked)["layer"], "Coin");
    const nlohmann::json& man = *component(*player, "ArcherMan");
    EXPECT_NEAR(man["dist"].get<float>(), 180, 1e-3f);
    EXPECT_EQ(dump["timeScale"], 1.0);
}

// The shot flies at the first enemy's head, past the bow it holds out in front of it: a
// head shot, which fells an enemy of the first level at once.
TEST_F(ScriptedDuel, TheShotIsAHeadShotThatFellsTheFirstEnemy) {
    const nlohmann::json dump = run(900);
    const nlohmann::json* canvas = objectAt(dump, "Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ((*component(*canvas, "CanvasScript"))["score"], 90);
    int enemies = 0, ragdolls = 0, coins = 0;
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path == "Enemy") ++enemies;
        if (path == "RagdollEnemy" || path == "RagdollEnemy2") ++ragdolls;
        if (path == "Coin" && o["activeSelf"] == true) ++coins;
    }
    EXPECT_EQ(enemies, 0);
    EXPECT_EQ(ragdolls, 1);
    EXPECT_EQ(coins, 5);
}

}  // namespace
