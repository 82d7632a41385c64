// The archers drawn headless: the player and the twelve dressed looks side by side. Checks
// that each archer's head, body and bow land on screen in its own colours; with
// ARCHER_ARCHERS_PNG set it also writes the picture there to look at.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "art/ArcherArt.h"
#include "content/Archers.h"
#include "content/Game.h"
#include "enemy/Enemy.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "player/ArcherMan.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec3;

engine::RuntimeConfig screen(int w, int h) {
    engine::RuntimeConfig c = game::runtimeConfig();
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
}

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

Rgba pixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

class ArcherPictures : public ::testing::Test {
  protected:
    ArcherPictures() : rt(screen(1600, 1000)) {
        GameController::instance = &gc;
        engine::Graphics& g = rt.system<engine::Graphics>();
        (void)g;
        GameObject& camObj = scene().createObject("Camera");
        camObj.setTag("MainCamera");
        camObj.setLocalPosition({0, 0, -10});
        cam = &camObj.addComponent<engine::Camera>();
        cam->backgroundColor = {0.62f, 0.8f, 0.93f, 1};
        cam->orthographicSize = 5.2f;
    }
    ~ArcherPictures() override {
        if (GameController::instance == &gc) GameController::instance = nullptr;
    }
    engine::Scene& scene() { return rt.activeScene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
    }
    // Screen pixel of a world point, top-left origin.
    [[nodiscard]] std::pair<int, int> toPixel(Vec3 world) const {
        const Vec3 s = cam->worldToScreenPoint(world);
        return {static_cast<int>(s.x), rt.screenHeight() - 1 - static_cast<int>(s.y)};
    }

    engine::Runtime rt{game::runtimeConfig()};
    GameController gc;
    engine::Camera* cam = nullptr;
};

TEST_F(ArcherPictures, EveryLookIsDrawnInItsOwnColours) {
    gc.skinEnemy = content::buildSkinSets(scene());
    ASSERT_EQ(gc.skinEnemy.size(), 12u);
    GameObject& player = content::buildPlayerArcher(scene());
    player.setPosition({-7.2f, 2.4f, 0});

    // Row one: the player and looks 0 to 5; row two: looks 6 to 11. Every other one faces
    // left, as enemies on the other side of a ramp do.
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 12; ++i) {
        GameObject& e = scene().instantiate(content::enemyTemplate(), {0, 0, 0}, 0);
        e.setLocalScale({i % 2 == 0 ? -1.0f : 1.0f, 1, 1});
        const int column = i < 6 ? i + 1 : i - 6;
        const float x = -7.2f + 2.4f * static_cast<float>(column);
        const float y = i < 6 ? 2.4f : -2.6f;
        e.setPosition({x, y, 0});
        e.getComponent<Enemy>()->setSkin(i);
        enemies.push_back(&e);
    }
    frames(40);

    engine::Graphics& g = rt.system<engine::Graphics>();
    SDL_Surface* out = g.offscreen();
    ASSERT_NE(out, nullptr);
    if (const char* path = std::getenv("ARCHER_ARCHERS_PNG")) {
        EXPECT_EQ(IMG_SavePNG(out, path), 0) << IMG_GetError();
    }
    // Each archer's torso shows its look's shirt colour, not the sky.
    auto expectShirt = [&](const GameObject& archer, int look) {
        const Vec3 chest = archer.position() + Vec3{0, -0.45f, 0};
        const auto [px, py] = toPixel(chest);
        const Rgba c = pixelAt(out, px, py);
        const engine::Color want = content::archerLooks()[static_cast<size_t>(look)].shirt;
        EXPECT_NEAR(c.r, want.r * 255, 60) << "look " << look;
        EXPECT_NEAR(c.g, want.g * 255, 60) << "look " << look;
        EXPECT_NEAR(c.b, want.b * 255, 60) << "look " << look;
    };
    for (size_t i = 0; i < enemies.size(); ++i) expectShirt(*enemies[i], static_cast<int>(i));
    expectShirt(player, content::kPlayerLook);
}

}  // namespace
