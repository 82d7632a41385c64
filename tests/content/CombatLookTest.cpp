// The real play scene in a duel: the player's shield around the archer, the player's
// number and bar over it, a head-shot burst at the enemy's head and the archer's death.
// With ARCHER_SHOTS set to a folder the frames are written there as PNGs.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "QuietLog.h"
#include "content/Game.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "player/ArcherMan.h"
#include "player/TouchPad.h"
#include "support/DuelFixture.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec3;

void shot(engine::Runtime& rt, const char* name) {
    if (const char* dir = std::getenv("ARCHER_SHOTS")) {
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_EQ(IMG_SavePNG(rt.system<engine::Graphics>().offscreen(), path.c_str()), 0)
            << IMG_GetError();
    }
}

duel::Options smallScreen() {
    duel::Options o;
    o.width = 360;
    o.height = 640;
    o.step = 1.0f / 30;
    return o;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb pixelAt(engine::Runtime& rt, Vec3 world) {
    SDL_Surface* s = rt.system<engine::Graphics>().offscreen();
    const Vec3 sp = CanvasScript::instance->cam->worldToScreenPoint(world);
    const int x = static_cast<int>(sp.x);
    const int y = s->h - 1 - static_cast<int>(sp.y);
    const auto* px = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {px[0], px[1], px[2]};
}

GameObject* placedEnemy(engine::Runtime& rt) {
    for (GameObject* o : rt.activeScene().allObjects()) {
        if (o->compareTag("Enemy") && o->activeInHierarchy() && !o->destroyPending()) return o;
    }
    return nullptr;
}

TEST(CombatLook, ShieldNumbersHeadShotAndDeathInTheRealDuel) {
    engine::setLogQuiet(true);
    duel::Duel d(smallScreen());
    engine::Runtime& rt = d.rt;
    CanvasScript::instance->clickStartGame();
    GameObject* enemy = nullptr;
    for (int i = 0; i < 400 && !enemy; ++i) {
        rt.frame(1.0f / 30);
        enemy = placedEnemy(rt);
    }
    ASSERT_NE(enemy, nullptr);
    if (CanvasScript::instance->panelTut) CanvasScript::instance->panelTut->setActive(false);
    rt.frame(1.0f / 30);

    ArcherMan& man = *ArcherMan::instance;
    GameObject& self = man.gameObject();
    ASSERT_GT(man.hp, 0);
    const int hp0 = man.hp;
    man.activeShield();
    man.takeDamage({-6, 1}, 30);
    EXPECT_EQ(man.hp, hp0 - 30 - 2 * GameController::instance->currentLevel + man.def);
    const GameObject* head = enemy->find("bone/than/head");
    ASSERT_NE(head, nullptr);
    CanvasScript::instance->showHeadShotEffect({head->position().x, head->position().y});
    for (int i = 0; i < 8; ++i) rt.frame(1.0f / 30);
    shot(rt, "duel-hit.png");
    // The shield tints the archer's surroundings: a point beside the body, inside the dome,
    // is bluer than the open sky next to the dome.
    const Vec3 at = self.position();
    const Rgb inDome = pixelAt(rt, at + Vec3{0.9f, -0.6f, 0});
    const Rgb sky = pixelAt(rt, at + Vec3{2.6f, -0.6f, 0});
    EXPECT_NE(inDome.b - inDome.r, sky.b - sky.r);
    EXPECT_TRUE(CanvasScript::instance->trHPPlayer->activeSelf());

    // The death: the archer and the touch pad go, the number reads the loss.
    man.takeDamage({-6, 1}, 10000);
    EXPECT_EQ(man.hp, 0);
    EXPECT_FALSE(self.activeSelf());
    EXPECT_FALSE(TouchPad::Instance->gameObject().activeSelf());
    for (int i = 0; i < 12; ++i) rt.frame(1.0f / 30);
    shot(rt, "duel-death.png");
    engine::setLogQuiet(testsupport::suiteLogQuiet());
}

}  // namespace
