#pragma once
// A small play-scene world for the level driver's tests: a headless runtime, a camera
// object, the level driver with the real ramp template, a tiny level asset and a stand-in
// enemy template (a tagged object that counts as one placed enemy). Optional parts (the
// player archer, the touch pad, the game screen) are added only where a test needs them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/Game.h"
#include "content/Ramp.h"
#include "data/DataLevel.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "player/ArcherMan.h"
#include "player/TouchPad.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace worldtest {

inline const engine::Template& standInEnemy() {
    static const engine::Template tpl{"Enemy", [](engine::Scene& s) -> engine::GameObject& {
                                          engine::GameObject& o = s.createObject("Enemy");
                                          o.setTag("Enemy");
                                          return o;
                                      }};
    return tpl;
}

// A level of `segments` plain segments.
inline Level plainLevel(int segments) {
    Level l;
    l.arrRamps.resize(static_cast<size_t>(segments));
    return l;
}

// `count` levels; level i has i + 1 segments, so the chosen level can be told by its size.
inline DataLevel levelsOfGrowingLength(int count) {
    DataLevel d;
    for (int i = 0; i < count; ++i) d.levels.push_back(plainLevel(i + 1));
    return d;
}

class World {
  public:
    World() { rt.time().setFixedDeltaTime(0.02f); }
    ~World() {
        // The other classes' singletons are set by hand here; leave none behind.
        if (ArcherMan::instance == archer) ArcherMan::instance = nullptr;
        if (TouchPad::Instance == touchPad) TouchPad::Instance = nullptr;
        if (CanvasScript::instance == screen) CanvasScript::instance = nullptr;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    engine::Scene& scene() { return rt.activeScene(); }

    // Builds the driver as the play scene would (creation hooks after the wiring);
    // `wire` may set more fields before the creation hook runs.
    GameController& build(const std::function<void(GameController&)>& wire = {}) {
        rt.lifecycle().beginBuild();
        cam = &scene().createObject("Main Camera");
        cam->setPosition({0, 0, -10});
        engine::GameObject& o = scene().createObject("GameController");
        gc = &o.addComponent<GameController>();
        gc->rampPrefab = &content::rampTemplate();
        gc->cam = cam;
        gc->dataLevel = &data;
        gc->enemy = &standInEnemy();
        if (wire) wire(*gc);
        rt.lifecycle().endBuild();
        return *gc;
    }
    // Builds and runs the first frame, so the six ramps stand.
    GameController& start(const std::function<void(GameController&)>& wire = {}) {
        build(wire);
        frame();
        return *gc;
    }

    void frame(float seconds = 1.0f / 60.0f) { rt.frame(seconds); }
    // Frames of `step` seconds, as many as make up `seconds`.
    void run(float seconds, float step = 1.0f / 60.0f) {
        const long frames = std::lround(seconds / step);
        for (long i = 0; i < frames; ++i) frame(step);
    }

    ArcherMan& addArcher() {
        engine::GameObject& o = scene().createObject("Archer");
        o.setTag("Player");
        archer = &o.addComponent<ArcherMan>();
        ArcherMan::instance = archer;
        return *archer;
    }
    TouchPad& addTouchPad() {
        engine::GameObject& o = scene().createObject("TouchPad");
        touchPad = &o.addComponent<TouchPad>();
        TouchPad::Instance = touchPad;
        return *touchPad;
    }
    CanvasScript& addScreen() {
        engine::GameObject& o = scene().createObject("Canvas");
        screen = &o.addComponent<CanvasScript>();
        CanvasScript::instance = screen;
        return *screen;
    }

    [[nodiscard]] int enemiesPlaced() {
        int n = 0;
        for (engine::GameObject* o : scene().allObjects()) {
            if (o->compareTag("Enemy") && !o->destroyPending()) ++n;
        }
        return n;
    }
    [[nodiscard]] engine::GameObject* lastEnemy() {
        engine::GameObject* last = nullptr;
        for (engine::GameObject* o : scene().allObjects()) {
            if (o->compareTag("Enemy")) last = o;
        }
        return last;
    }

    engine::Runtime rt{game::runtimeConfig()};
    DataLevel data = levelsOfGrowingLength(1);
    engine::GameObject* cam = nullptr;
    GameController* gc = nullptr;
    ArcherMan* archer = nullptr;
    TouchPad* touchPad = nullptr;
    CanvasScript* screen = nullptr;
};

}  // namespace worldtest
