// DelayDisable: its object hides a fixed time of game time after each showing.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "ui/DelayDisable.h"

namespace {

constexpr float kStep = 1.0f / 64;

struct DelayDisableTest : ::testing::Test {
    DelayDisableTest() : obj(rt.activeScene().createObject("flash")) {
        hide = &obj.addComponent<DelayDisable>();
        rt.frame(kStep);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt.frame(kStep);
    }
    engine::Runtime rt;
    engine::GameObject& obj;
    DelayDisable* hide = nullptr;
};

TEST_F(DelayDisableTest, HidesThreeSecondsAfterShowingAndNotWhilePaused) {
    EXPECT_EQ(hide->time, 3);
    run(190);  // the showing at creation counts too
    EXPECT_TRUE(obj.activeSelf());
    rt.time().setTimeScale(0);
    run(300);
    EXPECT_TRUE(obj.activeSelf());
    rt.time().setTimeScale(1);
    run(1);
    EXPECT_FALSE(obj.activeSelf());
}

TEST_F(DelayDisableTest, EachShowingCountsFromItsOwnStart) {
    hide->time = 0.5f;
    run(16);
    obj.setActive(false);  // hidden early: that showing's hide is over
    obj.setActive(true);
    run(31);
    EXPECT_TRUE(obj.activeSelf());
    run(1);
    EXPECT_FALSE(obj.activeSelf());
}

}  // namespace
