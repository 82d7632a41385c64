#pragma once
// A small "GamePlay" scene for the game screen's tests: a world camera, the two ends of the
// span the camera fit frames, the play UI, the sound player and a player archer. A stand-in
// for the level driver announces the saved level at set-up. Statics that outlive a scene
// load are put back to a fresh app start before and after each test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Game.h"
#include "content/PlayUi.h"
#include "content/SoundPlayer.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "player/ArcherMan.h"
#include "player/TouchPad.h"
#include "services/Progress.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"

namespace playtest {

// Shows "Level N" for the saved level when the scene starts, as the level driver does.
struct LevelCaption : engine::Component {
    void onStart() override {
        const int level = Progress::read(runtime().store(), Progress::level);
        if (CanvasScript::instance)
            CanvasScript::instance->setTextLevel("Level " + std::to_string(level + 1));
    }
};

inline engine::RuntimeConfig screen(int w, int h) {
    engine::RuntimeConfig c = game::runtimeConfig();
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
}

class PlayScene {
  public:
    // World units: the camera's half-height, and the x of the span's two ends.
    float camSize = 5;
    float a1x = -3;
    float a2x = 3;

    // A small 9:16 screen by default: the layout is the same, drawing is cheaper.
    explicit PlayScene(int w = 360, int h = 640) : rt(screen(w, h)) {
        resetStatics();
        rt.registerScene("GamePlay", [this](engine::Scene& s) { build(s); });
    }
    ~PlayScene() { resetStatics(); }
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    void load() { rt.loadSceneNow("GamePlay"); }
    void frame(float dt = 1.0f / 60.0f) { rt.frame(dt); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }

    [[nodiscard]] CanvasScript& cs() const { return *CanvasScript::instance; }
    [[nodiscard]] ArcherMan& archer() const { return *ArcherMan::instance; }
    [[nodiscard]] engine::Camera& cam() const { return *cs().cam; }
    [[nodiscard]] bool onHomeScreen() const {
        return cs().taptoplay->activeSelf() && !cs().panelGamePlay->activeSelf();
    }
    [[nodiscard]] bool playing() const {
        return !cs().taptoplay->activeSelf() && cs().panelGamePlay->activeSelf();
    }

    engine::Runtime rt{game::runtimeConfig()};
    // Runs at the end of each build of the scene: more objects for a test.
    std::function<void(engine::Scene&)> extra;

  private:
    static void resetStatics() { game::freshStart(); }

    void build(engine::Scene& s) {
        content::ensureSoundPlayer(s.runtime());
        engine::GameObject& camObj = s.createObject("Main Camera");
        camObj.setPosition({0, 0, -10});
        auto& camera = camObj.addComponent<engine::Camera>();
        camera.orthographicSize = camSize;
        camera.backgroundColor = engine::Color::hex(0x8cc8f5);
        engine::GameObject& a1 = s.createObject("a1");
        a1.setPosition({a1x, 0, 0});
        engine::GameObject& a2 = s.createObject("a2");
        a2.setPosition({a2x, 0, 0});
        // The touch pad is made before the archer, which listens to it.
        content::buildPlayUi(s, camera, a1, a2);
        engine::GameObject& player = s.createObject("Player");
        player.setTag("Player");
        ArcherMan::instance = &player.addComponent<ArcherMan>();
        s.createObject("LevelDriver").addComponent<LevelCaption>();
        if (extra) extra(s);
    }
};

}  // namespace playtest
