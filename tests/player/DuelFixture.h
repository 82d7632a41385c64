#pragma once
// The real play scene at its first duel, for the aiming, shooting and arrow tests: built by
// the game's own builder on a small screen (the layout is the same, drawing is cheap), with
// a fresh in-memory save and the statics that outlive a scene load put back before and
// after. startFirstDuel() taps to play, waits until the first enemy stands, the touch pad
// is up and an arrow is nocked, and closes the first-level tutorial as its button would.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/Game.h"
#include "content/PlayScene.h"
#include "enemy/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "player/ArcherMan.h"
#include "player/Arrow.h"
#include "player/TouchPad.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace duel {

// One physics step per frame: the shot tests count steps exactly.
inline constexpr float kStep = 0.02f;

inline engine::RuntimeConfig smallScreen(int w, int h) {
    engine::RuntimeConfig c = game::runtimeConfig();
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
}

class Duel {
  public:
    explicit Duel(int w = 144, int h = 256) : rt(smallScreen(w, h)) {
        resetStatics();
        rt.registerScene("GamePlay", content::buildPlayScene);
        rt.loadSceneNow("GamePlay");
        rt.frame(kStep);
    }
    ~Duel() { resetStatics(); }
    Duel(const Duel&) = delete;
    Duel& operator=(const Duel&) = delete;

    void frame(float dt = kStep) { rt.frame(dt); }
    void frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    // Frames until `done` holds, at most `limit`; whether it came.
    bool runUntil(const std::function<bool()>& done, int limit, float dt = kStep) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            rt.frame(dt);
        }
        return done();
    }

    void startFirstDuel() {
        cs().clickStartGame();
        // The hop, the run and the three-second wait go by in big frames.
        const bool ready = runUntil(
            [&] {
                return enemy() && TouchPad::Instance &&
                       TouchPad::Instance->gameObject().activeInHierarchy() && archer().rg2D;
            },
            400, 0.05f);
        ASSERT_TRUE(ready) << "the first duel never started";
        if (cs().panelTut) cs().panelTut->setActive(false);
        frames(2);
    }

    [[nodiscard]] CanvasScript& cs() const { return *CanvasScript::instance; }
    [[nodiscard]] ArcherMan& archer() const { return *ArcherMan::instance; }
    [[nodiscard]] Enemy* enemy() {
        for (engine::GameObject* o : rt.activeScene().allObjects()) {
            if (o->compareTag("Enemy") && !o->destroyPending()) {
                if (auto* e = o->getComponent<Enemy>()) return e;
            }
        }
        return nullptr;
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

    engine::Runtime rt{game::runtimeConfig()};

  private:
    static void resetStatics() {
        CanvasScript::resetRun();
        ArcherMan::lastHP = 0;
    }
};

}  // namespace duel
