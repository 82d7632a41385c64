// Which frames draw: a window draws every frame, a headless runtime only the frames asked
// for, and a frame that skips drawing runs everything else exactly as a drawn one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/SpriteRenderer.h"
#include "engine/TrailRenderer.h"

namespace {

using engine::GameObject;
using engine::Sequence;

// Counts its late updates and its draws.
struct CountingDrawable : engine::Drawable {
    int renders = 0;
    int lateUpdates = 0;
    void render(engine::RenderContext&) override { ++renders; }
    [[nodiscard]] bool visible() const override { return true; }
    void lateUpdate(float) override { ++lateUpdates; }
};

// Every kind of wait, logged with the frame it completes in.
struct Clockwork : engine::Component {
    // Has to be set before the first wait completes, because run() writes through it without a
    // null check.
    std::vector<std::string>* log = nullptr;
    void onStart() override {
        startSequence(run("seconds", engine::waitSeconds(0.25f)));
        startSequence(run("frame", engine::waitNextFrame()));
        startSequence(run("endOfFrame", engine::waitEndOfFrame()));
        startSequence(run("physics", engine::waitPhysicsStep()));
        startSequence(run("real", engine::waitRealSeconds(0.1f)));
    }
    // Loops without end: wait, log "name@frame", wait again. Both parameters are taken by value so
    // that they live in the coroutine frame, past the onStart call that passed them in.
    Sequence run(std::string name, engine::WaitAwaiter wait) {
        for (;;) {
            // Awaits a new copy in each round, so `wait` stays untouched as the pattern for the
            // next one.
            co_await engine::WaitAwaiter(wait);
            log->push_back(name + "@" + std::to_string(runtime().time().frameCount()));
        }
    }
};

struct DrawRun {
    engine::Runtime rt;
    std::vector<std::string> log;
    CountingDrawable counter;
    // The scene's objects own these components; the pointers hold only while the runtime keeps
    // that scene loaded.
    engine::ParticleSystem* sparks = nullptr;
    engine::TrailRenderer* trail = nullptr;
    GameObject* mover = nullptr;

    // Builds the same world for either mode, so two runs differ only in which frames draw.
    // config() can be called in the initializer list because it is static and needs no member.
    explicit DrawRun(bool drawEveryFrame) : rt(config(drawEveryFrame)) {
        rt.system<engine::Graphics>().addDrawable(counter);
        engine::Scene& s = rt.activeScene();
        GameObject& cam = s.createObject("Main Camera");
        cam.setLocalPosition({0, 0, -10});
        cam.addComponent<engine::Camera>().orthographicSize = 5;
        s.createObject("clock").addComponent<Clockwork>().log = &log;
        GameObject& fx = s.createObject("sparks");
        sparks = &fx.addComponent<engine::ParticleSystem>();
        sparks->rateOverTime = 40;
        mover = &s.createObject("mover");
        trail = &mover->addComponent<engine::TrailRenderer>();
        auto& sr = mover->addComponent<engine::SpriteRenderer>();
        sr.sprite = engine::Sprite::of(rt.system<engine::Graphics>().whiteTexture(), 1);
    }
    // counter is declared after rt and is therefore destroyed before it. Unregistering it here
    // keeps Graphics from referring to a dead drawable while the runtime is torn down.
    ~DrawRun() { rt.system<engine::Graphics>().removeDrawable(counter); }

    static engine::RuntimeConfig config(bool every) {
        engine::RuntimeConfig c;
        c.screenWidth = 90;  // small: these frames are about what runs, not the picture
        c.screenHeight = 160;
        c.drawEveryFrame = every;
        return c;
    }
    // Steps n frames of 1/60 s. With drawEvery = 3 it asks for frames 0, 3, 6 and so on, 30 out of
    // 90; with 0 it asks for none. The request comes before frame() because it applies to the
    // frame about to run.
    void frames(int n, int drawEvery = 0) {
        for (int i = 0; i < n; ++i) {
            if (drawEvery > 0 && i % drawEvery == 0) rt.drawNextFrame();
            // Moves x from 0 to 1.8 in steps of 0.3 and then jumps back, which gives the trail
            // motion to record. The position depends on i alone, so runs of equal length move
            // alike.
            mover->setLocalPosition({static_cast<float>(i % 7) * 0.3f, 0, 0});
            rt.frame(1.0f / 60.0f);
        }
    }
};

TEST(RuntimeDrawing, HeadlessDrawsOnlyTheFramesAskedForAndLateUpdatesEveryFrame) {
    DrawRun run(false);
    run.frames(10);
    EXPECT_EQ(run.counter.renders, 0);
    EXPECT_EQ(run.counter.lateUpdates, 10);
    EXPECT_EQ(run.rt.drawnFrameCount(), 0);

    run.rt.drawNextFrame();
    run.frames(1);
    EXPECT_TRUE(run.rt.frameDraws());
    EXPECT_EQ(run.counter.renders, 1);
    run.frames(3);  // the request was for one frame only
    EXPECT_FALSE(run.rt.frameDraws());
    EXPECT_EQ(run.counter.renders, 1);
    // 10 + 1 + 3 frames, of which only one drew.
    EXPECT_EQ(run.counter.lateUpdates, 14);
    EXPECT_EQ(run.rt.drawnFrameCount(), 1);
}

TEST(RuntimeDrawing, AWindowedRuntimeDrawsEveryFrame) {
    DrawRun run(true);
    run.frames(5);
    EXPECT_EQ(run.counter.renders, 5);
    EXPECT_EQ(run.rt.drawnFrameCount(), 5);
}

TEST(RuntimeDrawing, ReadingTheScreenAfterASkippedFrameDrawsTheSceneFirst) {
    DrawRun run(false);
    run.frames(3);
    engine::Graphics& gfx = run.rt.system<engine::Graphics>();
    EXPECT_FALSE(gfx.screenIsCurrent());
    engine::PixelImage img;
    // The capture itself triggers the missing render, so the count reaches 1 without another
    // frame().
    ASSERT_TRUE(engine::captureScreen(gfx, img));
    EXPECT_EQ(run.counter.renders, 1);
    EXPECT_TRUE(gfx.screenIsCurrent());
    ASSERT_TRUE(engine::captureScreen(gfx, img));  // the picture is current: no second draw
    EXPECT_EQ(run.counter.renders, 1);
    // The late updates belong to the frame and are not run again by the late draw.
    EXPECT_EQ(run.counter.lateUpdates, 3);
}

TEST(RuntimeDrawing, FramesTimeSequencesParticlesAndTrailsAdvanceTheSameWhateverDraws) {
    struct Case {
        const char* name;
        bool every;
        int drawEvery;  // asked-for frames in a headless run (0 = none)
    };
    const Case cases[] = {{"never drawn", false, 0}, {"every third drawn", false, 3}};
    // The fully drawn run is the yardstick that both headless runs have to match.
    DrawRun reference(true);
    reference.frames(90);
    // Taken after the 90 frames, this number depends on how many values the generator has already
    // handed out. If drawing used up random numbers, the headless runs would be at another place
    // in the sequence and get a different one.
    const int referenceDraw = reference.rt.random().range(0, 1000000);
    for (const Case& c : cases) {
        DrawRun run(c.every);
        run.frames(90, c.drawEvery);
        EXPECT_EQ(run.rt.time().frameCount(), reference.rt.time().frameCount()) << c.name;
        // Exact comparison is intended: each run is fed the same 90 steps in the same order, so
        // even the rounding has to agree.
        EXPECT_EQ(run.rt.time().time(), reference.rt.time().time()) << c.name;
        EXPECT_EQ(run.rt.time().realtime(), reference.rt.time().realtime()) << c.name;
        EXPECT_EQ(run.rt.time().physicsStepCount(), reference.rt.time().physicsStepCount())
            << c.name;
        EXPECT_EQ(run.log, reference.log) << c.name;
        EXPECT_EQ(run.sparks->particleCount(), reference.sparks->particleCount()) << c.name;
        EXPECT_EQ(run.trail->positionCount(), reference.trail->positionCount()) << c.name;
        EXPECT_EQ(run.rt.random().range(0, 1000000), referenceDraw) << c.name;
    }
    // In 90 frames the next-frame and end-of-frame waits give at most 180 entries together, so
    // passing 200 needs the other waits as well. These last checks rule out runs that agree only
    // because nothing happened.
    EXPECT_GT(reference.log.size(), 200u);  // every kind of wait fired, many times
    EXPECT_GT(reference.sparks->particleCount(), 0);
    EXPECT_GT(reference.trail->positionCount(), 0);
}

}  // namespace
