/*
 * Runs the weather and smoke effects in a real runtime and judges them by particle counts and
 * active flags, not by pixels. Each test builds its own Effects, whose constructor hands a camera
 * object to the effects builder, and then steps time in sixtieths of a second. Smokes are driven
 * by switching their object on and off, rain and leaves by play and stop.
 */
#include <gtest/gtest.h>

#include "content/Game.h"
#include "content/WorldEffects.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

struct Effects {
    engine::Runtime rt{game::runtimeConfig()};
    GameObject* cam = nullptr;
    content::WorldEffects fx;
    Effects() {
        // Creation hooks wait for endBuild, so they run with the camera and the effects already in
        // place.
        rt.lifecycle().beginBuild();
        cam = &rt.activeScene().createObject("Main Camera");
        fx = content::buildWorldEffects(rt.activeScene(), *cam);
        rt.lifecycle().endBuild();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60.0f);
    }
};

int particlesUnder(const GameObject& o) {
    int n = 0;
    for (ParticleSystem* ps : o.getComponentsInChildren<ParticleSystem>()) n += ps->particleCount();
    return n;
}

TEST(WorldEffects, AllStartHiddenOrStoppedAndTheWeatherFollowsTheCamera) {
    Effects e;
    // Half a second, in which a system that started by itself would show particles.
    e.frames(30);
    for (GameObject* o : {e.fx.smokeNinja, e.fx.smokeSkullEnemyDie, e.fx.goEffectShowCNV}) {
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->activeSelf()) << o->name();
    }
    for (ParticleSystem* ps : {e.fx.rain, e.fx.leaves}) {
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->gameObject().activeInHierarchy());
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_EQ(ps->gameObject().parent(), e.cam);
    }
}

TEST(WorldEffects, EachShowingOfASmokePlaysItAgain) {
    Effects e;
    for (GameObject* o : {e.fx.smokeNinja, e.fx.smokeSkullEnemyDie, e.fx.goEffectShowCNV}) {
        SCOPED_TRACE(o->name());
        // The second round shows that switching the object off and on restarts a spent puff, with
        // no call to play.
        for (int round = 0; round < 2; ++round) {
            o->setActive(true);
            e.frames(3);
            EXPECT_GT(particlesUnder(*o), 5);
            e.frames(240);  // a one-shot puff: all gone after a few seconds
            EXPECT_EQ(particlesUnder(*o), 0);
            o->setActive(false);
        }
    }
}

TEST(WorldEffects, RainAndLeavesFallOnlyWhilePlaying) {
    Effects e;
    e.fx.rain->play();
    e.fx.leaves->play();
    e.frames(120);
    EXPECT_GT(e.fx.rain->particleCount(), 100);
    EXPECT_GT(e.fx.leaves->particleCount(), 0);
    // Rain falls: every drop is below where it was emitted after a while.
    const float top = e.fx.rain->gameObject().position().y;
    // Samples one drop in 25; with more than 100 alive that is at least five.
    for (int i = 0; i < e.fx.rain->particleCount(); i += 25) {
        EXPECT_LT(e.fx.rain->particlePosition(i).y, top + 0.5f);
    }
    e.fx.rain->stop();
    // Drops already in the air get three seconds to run out.
    e.frames(180);
    EXPECT_EQ(e.fx.rain->particleCount(), 0);
}

}  // namespace
