#pragma once
// A bare stage for the archer's and the arrow's tests: a world camera, the play UI (touch
// pad, markers, shot-energy gauge, score), the real player archer and, on demand, real
// enemies and plain obstacles, in a headless runtime on a small screen with one physics
// step per frame. No level driver: nothing moves unless a test moves it.

#include <gtest/gtest.h>

#include <cmath>

#include "content/Archers.h"
#include "content/Game.h"
#include "content/PlayUi.h"
#include "content/SoundPlayer.h"
#include "enemy/Enemy.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "player/ArcherMan.h"
#include "player/Arrow.h"
#include "player/TouchPad.h"
#include "ui/CanvasScript.h"

namespace stage {

inline constexpr float kStep = 0.02f;

inline engine::RuntimeConfig smallScreen() {
    engine::RuntimeConfig c = game::runtimeConfig();
    c.screenWidth = 72;
    c.screenHeight = 128;
    return c;
}

class Stage {
  public:
    Stage() : rt(smallScreen()) {
        game::freshStart();
        engine::Scene& s = rt.activeScene();
        content::ensureSoundPlayer(rt);
        engine::GameObject& camObj = s.createObject("Main Camera");
        camObj.setPosition({0, 0, -10});
        auto& camera = camObj.addComponent<engine::Camera>();
        camera.orthographicSize = 9;
        engine::GameObject& a1 = s.createObject("a1");
        a1.setPosition({-8, 0, 0});
        engine::GameObject& a2 = s.createObject("a2");
        a2.setPosition({8, 0, 0});
        // The touch pad first: the archer registers on it at creation.
        content::buildPlayUi(s, camera, a1, a2);
        content::buildPlayerArcher(s);
        frame();
    }
    ~Stage() { game::freshStart(); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void frame() { rt.frame(kStep); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kStep))); }

    [[nodiscard]] engine::Scene& scene() { return rt.activeScene(); }
    [[nodiscard]] CanvasScript& cs() const { return *CanvasScript::instance; }
    [[nodiscard]] ArcherMan& archer() const { return *ArcherMan::instance; }
    [[nodiscard]] engine::GameObject& man() const { return archer().gameObject(); }
    [[nodiscard]] Arrow* arrowIn(const engine::Weak<engine::Rigidbody>& slot) const {
        return slot ? slot->gameObject().getComponent<Arrow>() : nullptr;
    }
    [[nodiscard]] Arrow* nocked() const { return arrowIn(archer().rg2D); }
    [[nodiscard]] float gravityY() { return rt.system<engine::PhysicsWorld>().gravity().y; }

    // The markers as a touch from `from` to `from + d` (canvas units) leaves them, then
    // the archer's drag listener; a touch not yet down goes down first.
    void aim(engine::Vec3 d, engine::Vec3 from = {0, 0, 0}) {
        if (!cs().p1->activeSelf()) archer().onPointerDownPad();
        cs().p1->setActive(true);
        cs().p1->setLocalPosition(from);
        cs().p2->setLocalPosition(from + d);
        cs().p2->setActive(true);
        archer().onPointerDragPad();
    }
    void release() { archer().onPointerUpPad(); }

    // Turns the archer to aim toward +x (scale 1, drags to the left) or toward -x.
    void face(bool towardPlusX) {
        man().setLocalScale({towardPlusX ? 1.0f : -1.0f, 1, 1});
        archer().isLeftRight = !towardPlusX;
    }

    // A real enemy standing at `pos`, facing the player (toward -x), made tough so that
    // every hit shows in its health.
    Enemy& addEnemy(engine::Vec3 pos, int hp = 100000) {
        engine::GameObject& e = scene().instantiate(content::enemyTemplate(), pos, 0);
        e.setLocalScale({-1, 1, 1});
        Enemy& enemy = *e.getComponent<Enemy>();
        enemy.hp = hp;
        return enemy;
    }
    // A static box, as a ramp or an obstacle without a body.
    engine::GameObject& addWall(const char* name, engine::Vec3 pos, engine::Vec2 size) {
        engine::GameObject& o = scene().createObject(name);
        o.setPosition(pos);
        o.addComponent<engine::BoxCollider>().setSize(size);
        return o;
    }
    // An arrow from the pool, launched from `pos` with velocity `v` as a shot would leave
    // it (pointing along its path, mirrored when it flies toward -x).
    Arrow& fly(engine::Vec3 pos, engine::Vec2 v, int damage = 30) {
        engine::GameObject& o = scene().pool().spawn(content::playerArrowTemplate(), pos, 0);
        o.setLocalScale({v.x < 0 ? -1.0f : 1.0f, 1, 1});
        o.setRotation(std::atan(v.y / v.x) * engine::kRad2Deg);
        Arrow& a = *o.getComponent<Arrow>();
        a.rig->setKinematic(false);
        a.rig->setVelocity(v);
        a.startMoving();
        a.damage = damage;
        return a;
    }

    engine::Runtime rt{game::runtimeConfig()};
};

}  // namespace stage
