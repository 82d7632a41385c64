// The game as the program runs it, headless: pictures are taken only where asked, and
// taking them changes nothing about the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/Game.h"
#include "content/GameData.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/Runtime.h"
#include "player/ArcherMan.h"
#include "ui/CanvasScript.h"

namespace {

namespace fs = std::filesystem;

// Statics that outlive a scene load, back to a fresh app start.
void resetStatics() {
    CanvasScript::resetRun();
    ArcherMan::lastHP = 0;
    ArcherMan::instance = nullptr;
}

struct GameRun {
    int code = -1;
    uint64_t physicsHash = 0;
    int64_t frames = 0;
    int64_t drawn = 0;
    double gameTime = 0;
    std::string dump;
};

struct GameTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("game_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string error;
        ASSERT_TRUE(content::GameData::read(error).has_value()) << error;
        // The loading screen, the home screen, a tap, then the walk to the first duel.
        std::ofstream script(path("tap.script"));
        script << "archer-duel-script 1\nseed 24301\nstep 0.0166666675\nscreen 720 1280\n"
                  "200 down 0 360 500\n202 up 0 360 500\nend 420\n";
        resetStatics();
    }
    void TearDown() override { resetStatics(); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // A fresh save each run, so both runs start alike.
    GameRun run(const std::string& name, std::vector<engine::ScreenshotRequest> shots) {
        resetStatics();
        engine::AppOptions o;
        o.headless = true;
        o.step = 1.0f / 60.0f;
        o.scriptPath = path("tap.script");
        o.saveDir = path(name + "-save");
        o.dumpPath = path(name + "-dump.json");
        o.screenshots = std::move(shots);
        GameRun r;
        {
            engine::App app(o, game::appSetup());
            game::registerScenes(app.runtime());
            r.code = app.run(game::firstScene());
            engine::Runtime& rt = app.runtime();
            if (auto* world = rt.findSystem<engine::PhysicsWorld>())
                r.physicsHash = world->stateHash();
            r.frames = rt.time().frameCount();
            r.drawn = rt.drawnFrameCount();
            r.gameTime = rt.time().time();
        }
        std::ifstream in(o.dumpPath);
        std::stringstream ss;
        ss << in.rdbuf();
        r.dump = ss.str();
        return r;
    }
};

TEST_F(GameTest, ARunWithScreenshotsIsTheSameRunAsOneWithout) {
    const GameRun plain = run("plain", {});
    const GameRun pictured = run("pictured", {{150, path("home.png")}, {419, path("play.png")}});
    ASSERT_EQ(plain.code, 0);
    ASSERT_EQ(pictured.code, 0);
    EXPECT_EQ(plain.frames, 420);
    EXPECT_EQ(plain.drawn, 0);  // nobody looked
    EXPECT_EQ(pictured.drawn, 2);
    EXPECT_TRUE(fs::file_size(path("home.png")) > 0 && fs::file_size(path("play.png")) > 0);
    EXPECT_EQ(pictured.frames, plain.frames);
    EXPECT_EQ(pictured.gameTime, plain.gameTime);
    EXPECT_NE(plain.physicsHash, 0u);
    EXPECT_EQ(pictured.physicsHash, plain.physicsHash);
    EXPECT_GT(plain.dump.size(), 1000u);
    EXPECT_EQ(pictured.dump, plain.dump);
}

}  // namespace
