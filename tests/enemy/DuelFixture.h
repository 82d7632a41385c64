#pragma once
// The real play scene, run in-process without drawing, started as a tap would start it and
// run until the first enemy stands armed on its ramp. Statics that outlive a scene load
// are put back to a fresh app start before and after each test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/Game.h"
#include "content/PlayScene.h"
#include "enemy/ArrowEnemy.h"
#include "enemy/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "player/ArcherMan.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace duel {
// Its own inner namespace: the player's tests have a duel::Duel of their own, and two
// classes of one name in one test program would be one class to the linker.
inline namespace enemy_side {

// A tiny 9:16 screen: the layout is the same as on a phone, drawing costs little.
inline engine::RuntimeConfig portrait(int width = 90) {
    engine::RuntimeConfig c = game::runtimeConfig();
    c.screenWidth = width;
    c.screenHeight = width * 16 / 9;
    return c;
}

class Duel {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `width`: pixels across the screen (pictures want more than the tiny default).
    explicit Duel(uint64_t seed = 7, int width = 90) : rt(portrait(width)) {
        resetStatics();
        rt.random().setSeed(seed);
        rt.registerScene("GamePlay", content::buildPlayScene);
        rt.loadSceneNow("GamePlay");
        frame();
    }
    ~Duel() { resetStatics(); }
    Duel(const Duel&) = delete;
    Duel& operator=(const Duel&) = delete;

    void frame() { rt.frame(kFrame); }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) frame();
    }
    // Frames until `done` holds, at most `seconds`; whether it came.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // Taps to play and runs until the first enemy has had its first frame. The first-level
    // tutorial, which holds the world still, is closed as soon as it shows, as a player's
    // tap on its button would.
    Enemy& startFirstDuel() {
        CanvasScript::instance->clickStartGame();
        const bool placed = runUntil(
            [this] {
                CanvasScript* cs = CanvasScript::instance;
                if (cs && cs->panelTut && cs->panelTut->activeSelf())
                    cs->panelTut->setActive(false);
                return enemy() && enemy()->target;
            },
            30);
        EXPECT_TRUE(placed) << "no enemy placed";
        return *enemy();
    }

    [[nodiscard]] engine::Scene& scene() { return rt.activeScene(); }
    [[nodiscard]] Enemy* enemy() {
        for (engine::GameObject* o : scene().allObjects()) {
            if (o->compareTag("Enemy") && !o->destroyPending() && o->activeInHierarchy()) {
                if (auto* e = o->getComponent<Enemy>()) return e;
            }
        }
        return nullptr;
    }
    [[nodiscard]] std::vector<ArrowEnemy*> arrows() {
        std::vector<ArrowEnemy*> out;
        for (engine::GameObject* o : scene().allObjects()) {
            if (o->destroyPending()) continue;
            if (auto* a = o->getComponent<ArrowEnemy>()) out.push_back(a);
        }
        return out;
    }
    [[nodiscard]] std::vector<engine::GameObject*> named(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : scene().allObjects()) {
            if (o->name() == name && !o->destroyPending() && o->activeInHierarchy()) {
                out.push_back(o);
            }
        }
        return out;
    }
    [[nodiscard]] ArcherMan& archer() { return *ArcherMan::instance; }
    [[nodiscard]] GameController& gc() { return *GameController::instance; }

    engine::Runtime rt{game::runtimeConfig()};

  private:
    static void resetStatics() {
        CanvasScript::resetRun();
        ArcherMan::lastHP = 0;
    }
};

}  // namespace enemy_side
}  // namespace duel
