// The game as the program runs it, headless: pictures are taken only where asked, and
// taking them changes nothing about the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "content/Game.h"
#include "content/GameData.h"
#include "engine/App.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/Runtime.h"
#include "engine/Screenshot.h"
#include "player/ArcherMan.h"
#include "ui/CanvasScript.h"

namespace {

namespace fs = std::filesystem;

// Statics that outlive a scene load, back to a fresh app start.
void resetStatics() {
    game::freshStart();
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
        // The process id keeps runs of two builds at the same time apart.
        dir = fs::path(::testing::TempDir()) /
              ("game_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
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
    void TearDown() override {
        resetStatics();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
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

// How far two pictures of the same size are apart.
struct PictureDiff {
    double meanChannel = 0;  // mean absolute difference of r, g and b, in 0..255
    double farShare = 0;     // share of pixels with a channel more than 64 apart
};

PictureDiff compare(const engine::PixelImage& a, const engine::PixelImage& b) {
    PictureDiff d;
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return {255, 1};
    double sum = 0;
    size_t far = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        int worst = 0;
        for (int k = 0; k < 3; ++k) {
            const int pa = static_cast<int>((a.rgba[i] >> (8 * k)) & 0xff);
            const int pb = static_cast<int>((b.rgba[i] >> (8 * k)) & 0xff);
            const int diff = pa > pb ? pa - pb : pb - pa;
            sum += diff;
            worst = std::max(worst, diff);
        }
        if (worst > 64) ++far;
    }
    d.meanChannel = sum / (3.0 * static_cast<double>(a.rgba.size()));
    d.farShare = static_cast<double>(far) / static_cast<double>(a.rgba.size());
    return d;
}

// The game from its first scene, frame by frame, taking the home screen (frame 150) and
// the walk to the first duel (frame 419) after a tap at frame 200. `drawnBefore` frames
// before each picture are drawn too.
struct Pictures {
    engine::PixelImage home, play;
    std::string renderer;
};

Pictures takePictures(engine::OffscreenRenderer kind, int drawnBefore) {
    resetStatics();
    Pictures out;
    {
        engine::RuntimeConfig cfg = game::runtimeConfig();
        cfg.seed = 24301;
        engine::Runtime rt(cfg);
        engine::Graphics& gfx = rt.system<engine::Graphics>();
        gfx.setOffscreenRenderer(kind);
        game::registerScenes(rt);
        rt.loadSceneNow(game::firstScene());
        for (int f = 0; f < 420; ++f) {
            if (f == 200) rt.queuePointer({engine::PointerPhase::Down, 0, {360, 500}});
            if (f == 202) rt.queuePointer({engine::PointerPhase::Up, 0, {360, 500}});
            const bool pictured = f == 150 || f == 419;
            if (pictured || (f < 150 && f >= 150 - drawnBefore) ||
                (f < 419 && f >= 419 - drawnBefore)) {
                rt.drawNextFrame();
            }
            rt.frame(1.0f / 60.0f);
            if (f == 150) {
                EXPECT_TRUE(engine::captureScreen(gfx, out.home));
            }
            if (f == 419) {
                EXPECT_TRUE(engine::captureScreen(gfx, out.play));
            }
        }
        out.renderer = gfx.rendererName();
    }
    resetStatics();
    return out;
}

// Skipping the frames nobody looks at leaves the pictures as they were when every frame
// drew. The one allowed difference: a label whose scale animates keeps the raster of the
// first frame it was drawn in while its scale stays near it, so its glyph edges may differ
// by a pixel.
TEST(GamePictures, APictureIsTheSameWhetherTheFramesBeforeItDrewOrNot) {
    const Pictures skipped = takePictures(engine::OffscreenRenderer::Auto, 0);
    const Pictures drawn = takePictures(engine::OffscreenRenderer::Auto, 8);
    ASSERT_EQ(skipped.renderer, drawn.renderer);
    for (const auto& [name, a, b] : {std::tuple{"home", &skipped.home, &drawn.home},
                                     std::tuple{"play", &skipped.play, &drawn.play}}) {
        const PictureDiff d = compare(*a, *b);
        EXPECT_LE(d.meanChannel, 1.0) << name;
        EXPECT_LE(d.farShare, 0.005) << name;
    }
}

// OpenGL and the software renderer draw the same pictures but for sub-pixel detail: the
// software rasteriser puts vertices on whole pixels and samples textures a little
// differently, so edges and texture grain move by up to a pixel.
TEST(GamePictures, OpenGlAndSoftwareDrawTheSamePictures) {
    const Pictures gl = takePictures(engine::OffscreenRenderer::OpenGL, 0);
    if (gl.renderer != "opengl") GTEST_SKIP() << "this run draws with " << gl.renderer << " only";
    const Pictures sw = takePictures(engine::OffscreenRenderer::Software, 0);
    for (const auto& [name, a, b] :
         {std::tuple{"home", &gl.home, &sw.home}, std::tuple{"play", &gl.play, &sw.play}}) {
        const PictureDiff d = compare(*a, *b);
        EXPECT_LE(d.meanChannel, 6.0) << name;
        EXPECT_LE(d.farShare, 0.04) << name;
    }
    // ...and that is not two blank screens agreeing: home and play are far apart.
    EXPECT_GT(compare(gl.home, gl.play).meanChannel, 10.0);
}

}  // namespace
