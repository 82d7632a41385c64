// The program's loop end to end: screenshots, scripted runs, recording in a window (SDL's
// dummy video driver) and replaying headless.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/App.h"
#include "engine/Camera.h"
#include "engine/EngineSystem.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Window.h"

namespace {

namespace fs = std::filesystem;

// Logs every input the runtime delivers, by frame, and lets it move things: the cursor
// follows the pointer and every press drops a dot at a random offset.
class Probe : public engine::EngineSystem {
  public:
    // Back and pause come as signals, not as pointer events, so they are logged from handlers.
    // These capture this and write to the same log, which keeps both kinds of input in order of
    // delivery.
    explicit Probe(engine::Runtime& rt) : EngineSystem(rt) {
        rt.onBack.connect([this] { log << frame() << " back\n"; });
        rt.onPause.connect([this] { log << frame() << " pause\n"; });
    }
    void processInput(std::span<const engine::PointerEvent> events) override {
        engine::Camera* cam = engine::Camera::main(runtime());
        for (const auto& e : events) {
            // One line per event: frame, phase number, pointer id, x and y. "2 0 0 100 200" is
            // pointer 0 pressed at (100, 200) in frame 2.
            log << frame() << ' ' << static_cast<int>(e.phase) << ' ' << e.pointerId << ' '
                << e.position.x << ' ' << e.position.y << '\n';
            engine::Scene& s = runtime().activeScene();
            if (engine::GameObject* cursor = s.find("cursor"); cursor && cam) {
                // The 10 equals the distance from the camera, at z = -10, to the sprites at z = 0.
                cursor->setPosition(cam->screenToWorldPoint({e.position, 10}));
            }
            if (e.phase == engine::PointerPhase::Down) {
                engine::GameObject& dot = s.createObject("dot");
                // Both numbers come from the runtime's generator, so the same seed and the same
                // presses give the same dots. A braced list is evaluated from left to right, so x
                // is drawn before y.
                dot.setLocalPosition({runtime().random().range(-2.0f, 2.0f),
                                      runtime().random().range(-2.0f, 2.0f), 0});
            }
        }
    }
    // The counter already includes the running frame, so one is taken off to match the numbering
    // of scripts and screenshots, which starts at 0.
    int64_t frame() const { return runtime().time().frameCount() - 1; }
    std::ostringstream log;
};

void buildProbeScene(engine::Scene& s) {
    // Asking for the system creates it, so it is listening before the first input arrives.
    s.runtime().system<Probe>();
    engine::GameObject& cam = s.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setLocalPosition({0, 0, -10});
    auto& c = cam.addComponent<engine::Camera>();
    c.backgroundColor = engine::Color{0, 0, 0.5f, 1};
    engine::Graphics& g = s.runtime().system<engine::Graphics>();
    engine::GameObject& red = s.createObject("red");
    red.setLocalPosition({-1, 2, 0});
    auto& sr = red.addComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprite::of(g.whiteTexture(), 0.5f);  // 2 x 2 units
    sr.color = engine::Color{1, 0, 0, 1};
    s.createObject("cursor");
    engine::GameObject& fx = s.createObject("sparks");
    fx.addComponent<engine::ParticleSystem>().rateOverTime = 30;
}

struct AppTest : ::testing::Test {
    // Named after the test so that tests keep their files apart. It is declared before dir, which
    // is initialised from it.
    testsupport::TempFolder folder{"app-" + testsupport::currentTestName()};
    fs::path dir = folder.path();
    // The 0 leaves a driver that the environment already names in place. This has to happen before
    // an App starts SDL.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    struct Result {
        // As the tests below expect it: 0 for a good run, 1 when a requested output could not be
        // made, 2 for an unusable script.
        int code;
        std::string log;
        std::string dump;
    };
    // Each call builds a new App with a new Probe, so logs do not mix between runs. The log and
    // dump are copied into the result because the App ends with this function.
    Result run(engine::AppOptions o, const std::function<void(engine::App&, int64_t)>& hook = {},
               engine::AppSetup setup = {}) {
        engine::App app(std::move(o), std::move(setup));
        app.runtime().registerScene("Probe", buildProbeScene);
        if (hook) app.beforeFrame = [&](int64_t f) { hook(app, f); };
        Result r;
        r.code = app.run("Probe");
        // findSystem may return null, for instance when a run stops before its scene is built. The
        // log then stays empty.
        if (auto* p = app.runtime().findSystem<Probe>()) r.log = p->log.str();
        // Read from the app because o has been moved from by now.
        if (!app.options().dumpPath.empty()) {
            std::ifstream in(app.options().dumpPath);
            std::stringstream ss;
            ss << in.rdbuf();
            r.dump = ss.str();
        }
        return r;
    }
    engine::AppOptions headless() const {
        engine::AppOptions o;
        o.headless = true;
        o.step = 1.0f / 60.0f;
        // Shared by the runs of one test but lying in its own folder, so progress does not leak
        // into other tests.
        o.saveDir = path("save");
        return o;
    }
};

TEST_F(AppTest, AHeadlessScreenshotIsA720x1280PngOfTheFrame) {
    engine::AppOptions o = headless();
    o.frames = 3;
    // Nothing in the test creates the "shots" folder, so the run has to.
    o.screenshots = {{1, path("shots/frame1.png")}};
    ASSERT_EQ(run(o).code, 0);
    SDL_Surface* loaded = IMG_Load(path("shots/frame1.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, which is what
    // px relies on. The conversion makes a new surface, so the loaded one can be freed straight
    // away.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 720);
    EXPECT_EQ(img->h, 1280);
    // Rows are pitch bytes apart, which can be more than four times the width. The image's y runs
    // downwards, so the square at world y = 2 is looked up above the middle, at 640 - 256 = 384.
    auto px = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(img->pixels) + y * img->pitch;
        return std::array<int, 3>{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    };
    // The red square: 2 units at (-1, 2), 128 pixels per unit from the screen centre.
    EXPECT_EQ(px(360 - 128, 640 - 256), (std::array<int, 3>{255, 0, 0}));
    // The camera's background elsewhere.
    EXPECT_EQ(px(600, 1200), (std::array<int, 3>{0, 0, 128}));
    SDL_FreeSurface(img);
}

TEST_F(AppTest, AScreenshotOfAFrameThatNeverRanFailsTheRun) {
    engine::AppOptions o = headless();
    o.frames = 3;
    // Frames count from 0, so a run of three has frames 0, 1 and 2, and 3 is the first that never
    // comes.
    o.screenshots = {{3, path("late.png")}};
    EXPECT_EQ(run(o).code, 1);
    EXPECT_FALSE(fs::exists(path("late.png")));
}

TEST_F(AppTest, AScriptedHeadlessRunIsDeterministic) {
    std::ofstream(path("in.txt")) << "input-script 1\nseed 99\nstep 0.02\n"
                                     "2 down 0 100 200\n3 move 0 150 250\n4 up 0 150 250\n"
                                     "6 down 1 700 1200\n6 back\n8 up 1 700 1200\nend 20\n";
    engine::AppOptions o = headless();
    o.scriptPath = path("in.txt");
    o.step = 1.0f / 60.0f;  // not given as a flag: the script's step applies
    o.dumpPath = path("a.json");
    const Result a = run(o);
    o.dumpPath = path("b.json");
    const Result b = run(o);
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.dump, b.dump);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(
        a.log,
        "2 0 0 100 200\n3 1 0 150 250\n4 2 0 150 250\n6 0 1 700 1200\n6 back\n8 2 1 700 1200\n");
    const auto dump = nlohmann::json::parse(a.dump);
    EXPECT_EQ(dump["frame"], 20);                        // the recorded length
    EXPECT_NEAR(dump["time"].get<double>(), 0.4, 1e-5);  // 20 steps of 0.02
}

TEST_F(AppTest, AnUnusableScriptStopsTheRunWithCode2) {
    std::ofstream(path("bad.txt")) << "input-script 1\n3 fly\n";
    engine::AppOptions o = headless();
    o.scriptPath = path("bad.txt");
    EXPECT_EQ(run(o).code, 2);
}

TEST_F(AppTest, ARecordingThatCannotBeWrittenFailsBeforeRunning) {
    engine::AppOptions o = headless();
    o.recordPath = path("no/such/folder/rec.txt");
    const Result r = run(o);
    EXPECT_EQ(r.code, 1);
}

// Pushes mouse, key and window events into SDL at fixed frames of a windowed run.
void pushInput(engine::App& app, int64_t frame) {
    // Events have to name the window they belong to, so this works only in a run that has one.
    engine::Window* w = app.window();
    ASSERT_NE(w, nullptr);
    SDL_Event e{};
    auto mouse = [&](Uint32 type, int x, int y) {
        // SDL_Event is a union that is reused between calls, so it is cleared to keep fields of
        // the previous event out of the next.
        e = {};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(w->sdl());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(w->sdl());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    switch (frame) {
        case 2:
            mouse(SDL_MOUSEBUTTONDOWN, 100, 300);
            break;
        case 3:
            // Two moves in one frame: the recording must keep both and not merge them, which the
            // replay test checks on frame 3.
            mouse(SDL_MOUSEMOTION, 130, 320);
            mouse(SDL_MOUSEMOTION, 161, 333);
            break;
        case 5:
            mouse(SDL_MOUSEBUTTONUP, 170, 340);
            break;
        case 7:
            e = {};
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
            // This press is not followed by a button release. Losing the focus two frames later
            // has to end it.
            mouse(SDL_MOUSEBUTTONDOWN, 400, 20);
            break;
        case 9:
            e = {};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(w->sdl());
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;  // lifts the pointer and pauses
            SDL_PushEvent(&e);
            break;
        default:
            break;
    }
}

TEST_F(AppTest, AWindowedRecordingReplaysHeadlessToTheSameInputAndScene) {
    // Both passes use the same file names, so the second overwrites the recording and dumps of the
    // first.
    for (const bool realTime : {false, true}) {
        SCOPED_TRACE(realTime ? "real-time steps" : "fixed step");
        engine::AppOptions o;
        o.headless = false;
        o.hiddenWindow = true;
        o.saveDir = path("save");
        o.frames = 14;
        o.seed = 4242;
        o.seedGiven = true;
        // Without a given step the recording has no single step to store, yet the replay must
        // still arrive at the same dump.
        if (!realTime) {
            o.step = 0.02f;
            o.stepGiven = true;
        }
        o.recordPath = path("rec.txt");
        o.dumpPath = path("live.json");
        const Result live = run(o, [](engine::App& app, int64_t f) {
            app.runtime().time().targetFrameRate = 0;  // no need to wait in a test
            pushInput(app, f);
        });
        ASSERT_EQ(live.code, 0);
        // Makes sure that input really arrived, since two empty logs would also compare equal.
        ASSERT_NE(live.log.find("2 0 0"), std::string::npos) << live.log;
        ASSERT_NE(live.log.find("7 back"), std::string::npos) << live.log;
        ASSERT_NE(live.log.find("9 pause"), std::string::npos) << live.log;

        // Seed, step and length are left out on purpose: the replay has to take them from the
        // recording.
        engine::AppOptions replay;
        replay.headless = true;
        replay.saveDir = path("save");
        replay.scriptPath = path("rec.txt");
        replay.dumpPath = path("replay.json");
        const Result again = run(replay);
        ASSERT_EQ(again.code, 0);
        EXPECT_EQ(again.log, live.log);
        EXPECT_EQ(again.dump, live.dump);

        // The recording itself reads back as the input the live run delivered.
        std::string error;
        auto script = engine::InputScript::load(path("rec.txt"), error);
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(script->seed, 4242u);
        EXPECT_EQ(script->recordedFrames, 14);
        EXPECT_EQ(script->step.has_value(), !realTime);
        // Checked before use because the lookup gives a pointer, which may be null for a frame
        // that has no entry.
        ASSERT_NE(script->frame(3), nullptr);
        EXPECT_EQ(script->frame(3)->input.pointers.size(), 2u);
    }
}

}  // namespace

namespace {

TEST_F(AppTest, TheWindowIsTitledAndTheRuntimeMadeAsTheSetupSays) {
    engine::AppOptions o = headless();
    o.headless = false;
    o.hiddenWindow = true;
    o.frames = 2;
    engine::AppSetup setup;
    setup.windowTitle = "Probe Title";
    setup.runtime.assetDir = path("assets");
    setup.runtime.layers.setName(3, "Probes");
    setup.runtime.seed = 1;  // the options' seed wins
    o.seed = 77;
    // The hook copies the values out here because the App and its window are gone once run
    // returns.
    std::string title;
    std::string assets;
    std::string layer;
    uint64_t seed = 0;
    const Result r = run(
        o,
        [&](engine::App& app, int64_t) {
            if (!app.window()) return;
            title = SDL_GetWindowTitle(app.window()->sdl());
            assets = app.runtime().config().assetDir;
            layer = app.runtime().config().layers.layerName(3);
            seed = app.runtime().config().seed;
        },
        setup);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(title, "Probe Title");
    EXPECT_EQ(assets, path("assets"));
    EXPECT_EQ(layer, "Probes");
    EXPECT_EQ(seed, 77u);
}

TEST_F(AppTest, ASecondCopyOnTheSameSaveKeepsItsProgressInMemoryAndSaysSo) {
    auto first = std::make_unique<engine::App>(headless(), engine::AppSetup{});
    ASSERT_EQ(first->runtime().store().backing(), engine::Store::Backing::File);
    first->runtime().store().setInt("coins", 500);
    first->runtime().store().save();
    const bool wasQuiet = engine::logQuiet();
    engine::setLogQuiet(true);
    engine::resetLogCounters();
    {
        engine::App second(headless(), engine::AppSetup{});
        EXPECT_NE(second.runtime().store().backing(), engine::Store::Backing::File);
        EXPECT_EQ(engine::logCounters().errors, 1);
        second.runtime().store().setInt("coins", 1);
        second.runtime().store().save();
    }
    engine::setLogQuiet(wasQuiet);
    // The first copy's progress stands, and once it has ended the save is free again.
    first->runtime().store().setInt("coins", 600);
    first->runtime().store().save();
    first.reset();
    engine::App third(headless(), engine::AppSetup{});
    ASSERT_EQ(third.runtime().store().backing(), engine::Store::Backing::File);
    EXPECT_EQ(third.runtime().store().getInt("coins", 0), 600);
}

}  // namespace
