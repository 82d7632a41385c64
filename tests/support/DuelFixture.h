#pragma once
// The real play scene, built by the game's own builder and run in-process, for every test
// that plays the duel itself (the aiming, shooting and arrow tests, the enemy's, the
// boosters', the shop's, the combat pictures'). This is the only fixture of the real play
// scene: one definition of `duel::Duel` in the test binary, so no test can run another
// fixture's set-up because two headers gave one class two bodies.
//
// Options say what differs between the tests: the first seed of the randomness, the
// screen's size in pixels (small by default: the layout is the same as on a phone,
// drawing is cheap), the length of one frame, and the save the scene runs over. The app's
// statics that outlive a scene load are put back to a fresh start before and after.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/Game.h"
#include "content/PlayScene.h"
#include "enemy/ArrowEnemy.h"
#include "enemy/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/ui/Image.h"
#include "player/ArcherMan.h"
#include "player/Arrow.h"
#include "player/TouchPad.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace duel {

// One physics step per frame: the shot tests count steps exactly.
inline constexpr float kStep = 0.02f;

struct Options {
    // The randomness's first seed; none keeps the runtime's own.
    std::optional<uint64_t> seed;
    // Pixels across and down the screen.
    int width = 144;
    int height = 256;
    // Seconds of game time per frame.
    float step = kStep;
    // The save the scene reads and writes (a fresh in-memory one when none).
    std::optional<engine::Store> store;
};

// A 9:16 screen `width` pixels across (the enemy's tests), at sixty frames a second.
inline Options portrait(uint64_t seed, int width = 90) {
    Options o;
    o.seed = seed;
    o.width = width;
    o.height = width * 16 / 9;
    o.step = 1.0f / 60.0f;
    return o;
}

inline engine::RuntimeConfig screen(const Options& o) {
    engine::RuntimeConfig c = game::runtimeConfig();
    c.screenWidth = o.width;
    c.screenHeight = o.height;
    return c;
}

class Duel {
  public:
    explicit Duel(Options o = {}) : rt(screen(o)), step_(o.step) {
        game::freshStart();
        if (o.seed) rt.random().setSeed(*o.seed);
        if (o.store) rt.setStore(std::move(*o.store));
        rt.registerScene("GamePlay", content::buildPlayScene);
        rt.loadSceneNow("GamePlay");
        frame();
    }
    // A screen of `w` x `h` pixels, everything else as by default.
    Duel(int w, int h) : Duel(sized(w, h)) {}
    ~Duel() { game::freshStart(); }
    Duel(const Duel&) = delete;
    Duel& operator=(const Duel&) = delete;

    [[nodiscard]] float step() const { return step_; }
    void frame() { rt.frame(step_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames that make up `seconds` of game time.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += step_) frame();
    }
    // Frames until `done` holds, for at most `seconds`; whether it came.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += step_) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Frames until `done` holds, at most `limit` of them; whether it came.
    bool runFramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // Taps to play and runs until the first enemy stands armed on its ramp (has had its
    // first frame and knows its target). The first level's tutorial, which holds the world
    // still, is closed as soon as it shows, as a player's tap on its button would.
    Enemy& startFirstDuel() {
        cs().clickStartGame();
        const bool placed = runUntil(
            [this] {
                if (cs().panelTut && cs().panelTut->activeSelf()) cs().panelTut->setActive(false);
                return enemy() && enemy()->target;
            },
            30);
        EXPECT_TRUE(placed) << "no enemy placed";
        return *enemy();
    }
    // As startFirstDuel, then on until the player can shoot: the touch pad is up and an
    // arrow is nocked; the first level's tutorial is closed as its button would close it.
    Enemy& startShooting() {
        Enemy& first = startFirstDuel();
        const bool ready = runUntil(
            [&] {
                return TouchPad::Instance && TouchPad::Instance->gameObject().activeInHierarchy() &&
                       archer().rg2D;
            },
            30);
        EXPECT_TRUE(ready) << "the player never got an arrow to shoot";
        if (cs().panelTut) cs().panelTut->setActive(false);
        frames(2);
        return first;
    }

    [[nodiscard]] engine::Scene& scene() { return rt.activeScene(); }
    [[nodiscard]] CanvasScript& cs() const { return *CanvasScript::instance; }
    [[nodiscard]] ArcherMan& archer() const { return *ArcherMan::instance; }
    [[nodiscard]] GameController& gc() const { return *GameController::instance; }
    // The enemy standing in the level now (active, not on its way out), if any.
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
    // The live, active objects called `name`.
    [[nodiscard]] std::vector<engine::GameObject*> named(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : scene().allObjects()) {
            if (o->name() == name && !o->destroyPending() && o->activeInHierarchy()) {
                out.push_back(o);
            }
        }
        return out;
    }
    [[nodiscard]] Arrow* nocked() const {
        return archer().rg2D ? archer().rg2D->gameObject().getComponent<Arrow>() : nullptr;
    }
    [[nodiscard]] float gauge() const { return cs().imgFillProcess->fillAmount; }

    // Puts the two markers where a touch from `from` to `from + d` (canvas units) leaves
    // them, as the pad does, and runs the archer's drag listener.
    // A touch that is not yet down goes down first (the archer's pointer-down listener
    // stops the animation, which would move the aiming targets otherwise).
    void aim(engine::Vec3 d, engine::Vec3 from = {0, 0, 0}) {
        if (!cs().p1->activeSelf()) archer().onPointerDownPad();
        cs().p1->setActive(true);
        cs().p1->setLocalPosition(from);
        cs().p2->setLocalPosition(from + d);
        cs().p2->setActive(true);
        archer().onPointerDragPad();
    }
    void release() { archer().onPointerUpPad(); }

    engine::Runtime rt;

  private:
    static Options sized(int w, int h) {
        Options o;
        o.width = w;
        o.height = h;
        return o;
    }
    float step_;
};

}  // namespace duel
