// The player's archer between ramps: the run (0.15 a step, turned on arrival, the chain
// to the level driver), the hop (a 3-unit arc of half a second), the float on a paddle.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/Game.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "player/ArcherMan.h"

namespace {

using engine::GameObject;
using engine::Vec3;

const engine::Template& testPaddle() {
    static const engine::Template tpl{
        "Paddle", [](engine::Scene& s) -> GameObject& { return s.createObject("Paddle"); }};
    return tpl;
}

// A bare archer (no rig, no level driver, no game screen): the movement alone.
class ArcherMoves : public ::testing::Test {
  protected:
    ArcherMoves() : self(rt.activeScene().createObject("Player")) {
        self.setTag("Player");
        man = &self.addComponent<ArcherMan>();
        man->paddlePrefabs = &testPaddle();
        frame();  // first-frame set-up
    }
    ~ArcherMoves() override {
        if (ArcherMan::instance == man) ArcherMan::instance = nullptr;
    }
    void frame(float dt = 1.0f / 60) { rt.frame(dt); }
    void run(float seconds, float dt = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) frame(dt);
    }
    [[nodiscard]] Vec3 at() const { return self.position(); }

    engine::Runtime rt{game::runtimeConfig()};
    GameObject& self;
    ArcherMan* man = nullptr;
};

struct RunCase {
    const char* name;
    float frameStep;
};

class ArcherRuns : public ArcherMoves, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ArcherRuns, OneUnitTakesSevenStepsAndEndsJustPast) {
    const float dt = GetParam().frameStep;
    frame(dt);
    bool done = false;
    std::vector<float> xs{at().x};
    man->moveToTarget({1, 0, 0}, [&] { done = true; });
    if (at().x != xs.back()) xs.push_back(at().x);
    for (int i = 0; i < 30; ++i) {
        frame(dt);
        if (at().x != xs.back()) xs.push_back(at().x);
    }
    EXPECT_EQ(xs.size() - 1, 7u);  // seven steps, one per frame step
    EXPECT_NEAR(at().x, 1.05f, 1e-4f);
    EXPECT_EQ(at().y, 0);
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 0.15f, 1e-4f);
    EXPECT_FALSE(man->isMoving);
    EXPECT_FALSE(done);
    run(3.1f, dt);
    EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ArcherRuns,
                         ::testing::Values(RunCase{"at_60fps", 1.0f / 60},
                                           RunCase{"at_30fps", 1.0f / 30}),
                         [](const ::testing::TestParamInfo<RunCase>& tc) {
                             return std::string(tc.param.name);
                         });

TEST_F(ArcherMoves, RunWithinReachMakesNoStepButStillCompletesTheChain) {
    self.setPosition({3, 4, 0});
    man->lockBooster = true;
    man->pos0 = {0, 0, 0};
    int calls = 0;
    man->moveToTarget({3.1f, 4.1f, 0}, [&] { ++calls; });
    EXPECT_TRUE(man->isMoving);
    run(0.2f);
    EXPECT_EQ(at(), (Vec3{3, 4, 0}));
    EXPECT_FALSE(man->isMoving);
    EXPECT_FALSE(man->lockBooster);
    EXPECT_EQ(calls, 0);  // three seconds after arrival
    run(3.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(man->pos0, (Vec3{3, 4, 0}));
    EXPECT_EQ(man->target, (Vec3{3.1f, 4.1f, 0}));
}

struct FacingCase {
    const char* name;
    Vec3 offset;
    Vec3 scale;
    bool isLeftRight;
};

class ArcherFacing : public ArcherMoves, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(ArcherFacing, ArrivalTurnsTowardTheSideItCameFrom) {
    // Start turned the other way, so the turn shows.
    const FacingCase& c = GetParam();
    self.setLocalScale({-c.scale.x, 1, 1});
    man->isLeftRight = !c.isLeftRight;
    man->moveToTarget(c.offset, nullptr);
    run(1.5f);
    EXPECT_EQ(self.localScale(), c.scale);
    EXPECT_EQ(man->isLeftRight, c.isLeftRight);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, ArcherFacing,
    ::testing::Values(FacingCase{"going_right", {1.5f, 0.5f, 0}, {-1, 1, 1}, true},
                      FacingCase{"going_left", {-1.5f, 0.5f, 0}, {1, 1, 1}, false},
                      FacingCase{
                          "straight_up_counts_as_not_right", {0, 1.2f, 0}, {1, 1, 1}, false}),
    [](const ::testing::TestParamInfo<FacingCase>& tc) { return std::string(tc.param.name); });

TEST_F(ArcherMoves, HopInPlaceIsThreeUnitsHighAndHalfASecondLong) {
    self.setPosition({2, 1, 0});
    int calls = 0;
    man->jumpToTarget({2, 1, 0}, [&] { ++calls; });
    EXPECT_TRUE(man->isMoving);
    float top = at().y;
    float airborne = 0;
    while (man->isMoving && airborne < 2) {
        frame();
        airborne += 1.0f / 60;
        top = std::max(top, at().y);
        EXPECT_NEAR(at().x, 2, 1e-5f);
    }
    EXPECT_NEAR(top - 1, 3.0f, 1e-3f);
    // Half a second of arc, then one more frame step to land.
    EXPECT_NEAR(airborne, 0.5f + 1.0f / 60, 1.0f / 60 + 1e-4f);
    // It comes down with the arc's last step, a little above where it took off.
    float last = 0;
    for (float t = 0; t < 0.5f; t += 1.0f / 60) last = t;
    EXPECT_NEAR(at().y, 1 + 3 * std::sin(2 * engine::kPi * last), 1e-4f);
    EXPECT_EQ(calls, 0);
    run(0.55f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ArcherMoves, HopLandsShortOfItsTargetByTheLastStepsShare) {
    self.setPosition({0, 0, 0});
    man->jumpToTarget({3, 0, 0}, nullptr);
    run(0.7f);
    // The last position set is for the last time below 0.5, counted in frame steps.
    float last = 0;
    for (float t = 0; t < 0.5f; t += 1.0f / 60) last = t;
    EXPECT_NEAR(at().x, 3 * last / 0.5f, 1e-4f);
    EXPECT_LT(at().x, 3);
}

TEST_F(ArcherMoves, HiddenArcherDoesNotHop) {
    self.setPosition({1, 1, 0});
    self.setActive(false);
    bool called = false;
    man->jumpToTarget({4, 1, 0}, [&] { called = true; });
    EXPECT_FALSE(man->isMoving);
    run(2);
    EXPECT_EQ(at(), (Vec3{1, 1, 0}));
    EXPECT_FALSE(called);
}

struct FloatCase {
    const char* name;
    float timeScale;
    float riseAfterOneSecond;
};

class ArcherFloats : public ArcherMoves, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(ArcherFloats, FloatRisesFromTheStandingPointOnGameTime) {
    man->pos0 = {1, 2, 0};
    self.setPosition({1, 2, 0});
    rt.time().setTimeScale(GetParam().timeScale);
    frame();
    man->movetoUpDown();
    ASSERT_TRUE(man->goPaddle);
    EXPECT_EQ(man->goPaddle->parent(), &self);
    EXPECT_NEAR(at().y - man->goPaddle->position().y, 2.1f, 1e-4f);
    run(1);
    EXPECT_NEAR(at().y - 2, GetParam().riseAfterOneSecond, 0.002f);
    EXPECT_EQ(at().x, 1);
    // The paddle rides along.
    EXPECT_NEAR(at().y - man->goPaddle->position().y, 2.1f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    TimeScales, ArcherFloats,
    ::testing::Values(FloatCase{"paused_does_not_move", 0, 0},
                      // The first step is taken at once, so one second of frames later the
                      // phase is 1 + 1/60: 3 (sin(-pi/2 + 61/60) + 1) = 3 (1 - cos(61/60)).
                      FloatCase{"playing_rises", 1, 1.4214f}),
    [](const ::testing::TestParamInfo<FloatCase>& tc) { return std::string(tc.param.name); });

TEST_F(ArcherMoves, StopLeavesTheArcherWhereItIsAndTheHopRemovesThePaddle) {
    man->pos0 = {0, 0, 0};
    man->movetoUpDown();
    run(1);
    man->stopMovetoUpDown();
    const Vec3 stopped = at();
    run(1);
    EXPECT_EQ(at(), stopped);
    ASSERT_TRUE(man->goPaddle);
    GameObject* paddle = man->goPaddle.get();
    EXPECT_FALSE(paddle->destroyPending());

    man->jumpToTarget({0, 0, 0}, nullptr);
    EXPECT_FALSE(man->goPaddle);
    EXPECT_TRUE(paddle->destroyPending());
    frame();  // let the destroy happen before the runtime goes
}

TEST_F(ArcherMoves, RestartingTheFloatMakesASecondPaddleAndRestartsTheSine) {
    man->pos0 = {0, 0, 0};
    man->movetoUpDown();
    GameObject* first = man->goPaddle.get();
    run(1);
    man->movetoUpDown();
    GameObject* second = man->goPaddle.get();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->destroyPending());
    run(0.5f);
    // Only one motion runs, from the start again: half a second into the new one.
    EXPECT_NEAR(at().y, 3 * (1 - std::cos(0.5f + 1.0f / 60)), 0.002f);
}

TEST_F(ArcherMoves, RunStopsTheFloat) {
    man->pos0 = {0, 0, 0};
    man->movetoUpDown();
    run(1);
    man->moveToTarget({at().x, at().y, 0}, nullptr);
    const Vec3 there = at();
    run(1);
    EXPECT_EQ(at(), there);
}

}  // namespace
