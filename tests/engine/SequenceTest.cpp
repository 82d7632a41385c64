/*
 * Runs coroutines on a component through a real engine runtime and checks in which frame each kind
 * of wait resumes them and what ends them early. A test starts a sequence on a host component,
 * moves time forward with rt.frame(seconds), and reads the order of events from a log of strings.
 * The sequences write to that log through a pointer, so it has to outlive them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Sequence;

struct Host : Component {};

struct SequenceTest : ::testing::Test {
    std::vector<std::string> log;
    // Members are built in this order and destroyed in reverse: the runtime must exist before the
    // object it hands out, and the log, declared first, outlives any sequence still suspended at
    // the end.
    engine::Runtime rt;
    GameObject& obj = rt.activeScene().createObject("host");
    Host& host = obj.addComponent<Host>();
};

// Logs "step0", "step1" and so on before each of n waits, then "end"; with n = 0 it never
// suspends. The arguments are copied into the coroutine's frame, so they stay valid after the
// starting expression is over.
Sequence steps(std::vector<std::string>* log, engine::WaitAwaiter wait, int n) {
    for (int i = 0; i < n; ++i) {
        log->push_back("step" + std::to_string(i));
        co_await engine::WaitAwaiter(wait);
    }
    log->push_back("end");
}

TEST_F(SequenceTest, StartRunsToTheFirstWaitInsideTheCall) {
    const auto id = host.startSequence(steps(&log, engine::waitNextFrame(), 2));
    EXPECT_EQ(log, (std::vector<std::string>{"step0"}));
    EXPECT_TRUE(host.isSequenceRunning(id));
    rt.frame(0.016f);
    EXPECT_EQ(log.back(), "step1");
    rt.frame(0.016f);
    EXPECT_EQ(log.back(), "end");
    EXPECT_FALSE(host.isSequenceRunning(id));
}

TEST_F(SequenceTest, SequenceWithoutWaitsEndsInsideStartAndReturnsZero) {
    EXPECT_EQ(host.startSequence(steps(&log, engine::waitNextFrame(), 0)), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(SequenceTest, GameSecondsWaitCountsScaledTime) {
    host.startSequence(steps(&log, engine::waitSeconds(0.1f), 1));
    for (int i = 0; i < 5; ++i) rt.frame(0.02f);  // 0.10 s exactly
    EXPECT_EQ(log.back(), "end");

    log.clear();
    // At half speed a 0.02 s frame adds 0.01 game seconds, so nine frames leave the 0.1 s wait
    // short and the tenth ends it.
    rt.time().setTimeScale(0.5f);
    host.startSequence(steps(&log, engine::waitSeconds(0.1f), 1));
    for (int i = 0; i < 9; ++i) rt.frame(0.02f);  // 0.09 game s
    EXPECT_EQ(log.back(), "step0");
    rt.frame(0.02f);
    EXPECT_EQ(log.back(), "end");
}

// Time scale 0 freezes game-time waits, even zero-length ones and one frame step, but
// real-time waits and next-frame waits go on.
TEST_F(SequenceTest, TimeScaleZeroFreezesGameWaitsOnly) {
    struct Case {
        const char* name;
        engine::WaitAwaiter wait;
        bool moves;
    };
    const Case cases[] = {
        {"zero seconds", engine::waitSeconds(0), false},
        {"one second", engine::waitSeconds(1), false},
        {"frame step", engine::waitFrameStep(), false},
        {"real seconds", engine::waitRealSeconds(0.05f), true},
        {"next frame", engine::waitNextFrame(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        rt.time().setTimeScale(0);
        host.startSequence(steps(&log, c.wait, 1));
        // These are 2 real seconds, so the one-second wait would end here too if it ignored the
        // scale.
        for (int i = 0; i < 100; ++i) rt.frame(0.02f);
        EXPECT_EQ(log.back(), c.moves ? "end" : "step0");
        rt.time().setTimeScale(1);
        // 60 frames of 0.02 s give 1.2 game seconds, enough to end the longest wait before the
        // next case reuses the log.
        for (int i = 0; i < 60; ++i) rt.frame(0.02f);
        EXPECT_EQ(log.back(), "end");
    }
}

// The log grows by one step a frame; a zero wait that finished on the spot would log all three
// steps and "end" inside the start call.
TEST_F(SequenceTest, ZeroSecondWaitCompletesInTheNextFrameNotTheSameOne) {
    host.startSequence(steps(&log, engine::waitSeconds(0), 3));
    EXPECT_EQ(log.size(), 1u);
    rt.frame(0.02f);
    EXPECT_EQ(log.size(), 2u);
    rt.frame(0.02f);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SequenceTest, FrameStepInsidePhysicsIsThePhysicsStep) {
    struct Stepper : Component {
        float seen = -1;
        void onPhysicsStep() override { seen = time().frameStep(); }
    };
    auto& s = obj.addComponent<Stepper>();
    // The frame is longer than one 0.02 s physics step, so the hook runs; a value still at -1
    // would mean it did not.
    rt.frame(0.05f);
    EXPECT_FLOAT_EQ(s.seen, 0.02f);
    EXPECT_FLOAT_EQ(rt.time().frameStep(), 0.05f);
}

TEST_F(SequenceTest, PhysicsStepAndEndOfFrameWaits) {
    struct Order : Component {
        std::vector<std::string>* out = nullptr;
        void onUpdate() override { out->push_back("update"); }
    };
    obj.addComponent<Order>().out = &log;
    rt.frame(0.016f);  // start the component
    log.clear();
    // The lambda captures nothing and takes the log as a parameter: captures would live in the
    // temporary closure, gone once this statement ends, while parameters live in the coroutine's
    // frame.
    host.startSequence([](std::vector<std::string>* out) -> Sequence {
        co_await engine::waitEndOfFrame();
        out->push_back("endOfFrame");
        co_await engine::waitPhysicsStep();
        out->push_back("physics");
    }(&log));
    rt.frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "endOfFrame"}));
    rt.frame(0.01f);  // 0.026 accumulated: one step, before the frame hooks
    EXPECT_EQ(log, (std::vector<std::string>{"update", "endOfFrame", "physics", "update"}));
}

struct Tracked {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
};

// Holds one Tracked in the outer frame and one in the nested frame, so each running call adds two
// to the count. It never finishes by itself; both frames must be destroyed to bring the count
// back.
Sequence holdForever(std::vector<std::string>* log) {
    auto t = std::make_unique<Tracked>();
    co_await [](std::vector<std::string>* l) -> Sequence {  // a nested sub-sequence
        Tracked inner;
        for (;;) {
            l->push_back("tick");
            co_await engine::waitNextFrame();
        }
    }(log);
}

TEST_F(SequenceTest, StopAllHideAndDestroyEndSequencesAndReleaseTheirLocals) {
    enum class How { StopOne, StopAll, Hide, Destroy, DisableComponent };
    for (How how : {How::StopOne, How::StopAll, How::Hide, How::Destroy, How::DisableComponent}) {
        SCOPED_TRACE(static_cast<int>(how));
        GameObject& o = rt.activeScene().createObject("o");
        auto& h = o.addComponent<Host>();
        const auto id = h.startSequence(holdForever(&log));
        h.startSequence(holdForever(&log));
        EXPECT_EQ(Tracked::alive, 4);
        rt.frame(0.016f);
        switch (how) {
            case How::StopOne:
                h.stopSequence(id);
                // Checked without a frame in between: stopping by id releases that sequence's two
                // objects at once and leaves the other sequence's two.
                EXPECT_EQ(Tracked::alive, 2);
                h.stopAllSequences();
                break;
            case How::StopAll:
                h.stopAllSequences();
                break;
            case How::Hide:
                o.setActive(false);
                break;
            case How::Destroy:
                o.destroy();
                break;
            case How::DisableComponent:
                h.setEnabled(false);
                break;
        }
        // The common check comes one frame later, so an end that is carried out during a frame
        // passes too.
        rt.frame(0.016f);
        EXPECT_EQ(Tracked::alive, 0);
        const size_t ticks = log.size();
        rt.frame(0.016f);
        EXPECT_EQ(log.size(), ticks);
        EXPECT_EQ(rt.sequences().runningCount(), 0u);
        if (how != How::Destroy) o.destroy();
        rt.frame(0.016f);
    }
}

TEST_F(SequenceTest, HiddenComponentCannotStartASequence) {
    obj.setActive(false);
    EXPECT_EQ(host.startSequence(steps(&log, engine::waitNextFrame(), 1)), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, SequenceMayStopItselfAndDestroyItsOwner) {
    host.startSequence([](Host* h, std::vector<std::string>* out) -> Sequence {
        co_await engine::waitNextFrame();
        out->push_back("before");
        // The sequence is running while it destroys its owner, so neither the component nor the
        // coroutine's frame may vanish here: the next lines still use h and out.
        h->gameObject().destroy();
        h->stopAllSequences();
        out->push_back("after");  // runs: stopping takes effect at the next wait
        co_await engine::waitNextFrame();
        out->push_back("never");
    }(&host, &log));
    rt.frame(0.016f);
    rt.frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
}

TEST_F(SequenceTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    host.startSequence([](bool* f, std::vector<std::string>* out) -> Sequence {
        co_await engine::waitUntil([f] { return *f; });
        out->push_back("done");
    }(&flag, &log));
    rt.frame(0.016f);
    EXPECT_TRUE(log.empty());
    flag = true;
    rt.frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

}  // namespace
