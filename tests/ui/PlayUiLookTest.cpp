// The play scene's UI as built: what the code relies on in the layout, and how it looks.
// With ARCHER_SHOTS set to a folder the home screen, the HUD in play and the win screen are
// written there as PNGs.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "PlaySceneFixture.h"
#include "engine/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using playtest::PlayScene;

void shot(PlayScene& p, const char* name) {
    if (const char* dir = std::getenv("ARCHER_SHOTS")) {
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_EQ(IMG_SavePNG(p.rt.system<engine::Graphics>().offscreen(), path.c_str()), 0)
            << IMG_GetError();
    }
}

struct Rgb {
    int r, g, b;
};
Rgb pixelAt(PlayScene& p, Vec2 canvasPos) {
    SDL_Surface* s = p.rt.system<engine::Graphics>().offscreen();
    const auto* canvas = p.cs().gameObject().getComponent<engine::Canvas>();
    const Vec2 px = canvas->canvasToPixels().transformPoint(canvasPos);
    const auto* d = static_cast<const uint8_t*>(s->pixels) + static_cast<int>(px.y) * s->pitch +
                    static_cast<int>(px.x) * 4;
    return {d[0], d[1], d[2]};
}

TEST(PlayUiLookTest, HomeScreenWaitsForATapAnywhere) {
    PlayScene p(1080, 1920);
    p.load();
    p.frames(3);
    shot(p, "home.png");
    ASSERT_TRUE(p.onHomeScreen());
    EXPECT_TRUE(p.cs().textLevel->gameObject().activeInHierarchy());
    EXPECT_TRUE(p.cs().textCoins->gameObject().activeInHierarchy());
    // The prompt pulses.
    auto* pulse = p.cs().taptoplay->find("prompt")->getComponent<engine::UiAnimation>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->isPlaying());

    // A tap away from every label starts play.
    const Vec2 at = p.cs().gameObject().getComponent<engine::Canvas>()->canvasToScreen({0, -250});
    p.rt.queuePointer({engine::PointerPhase::Down, 1, at});
    p.frame();
    p.rt.queuePointer({engine::PointerPhase::Up, 1, at});
    p.frame();
    EXPECT_TRUE(p.playing());
    EXPECT_TRUE(p.cs().textCoins->gameObject().activeInHierarchy());
}

TEST(PlayUiLookTest, HudCarriesWhatTheGameCodeExpects) {
    PlayScene p;
    p.load();
    CanvasScript& cs = p.cs();

    // Booster counts sit two levels below their button, which pops.
    for (engine::Text* count : {cs.textTripleArrow, cs.textFirer, cs.textShield, cs.textPlusHP}) {
        ASSERT_NE(count, nullptr);
        GameObject* button = count->gameObject().parent()->parent();
        EXPECT_NE(button->getComponent<engine::Button>(), nullptr) << button->name();
        auto* anim = button->getComponent<engine::UiAnimation>();
        ASSERT_NE(anim, nullptr) << button->name();
        EXPECT_NE(anim->clip("pop"), nullptr);
    }
    // The coin counter pops through the label's parent; coins fly to its pivot, the coin.
    EXPECT_EQ(cs.textCoins->gameObject().parent(), cs.trTextCoin);
    EXPECT_NE(cs.trTextCoin->getComponent<engine::UiAnimation>()->clip("pop"), nullptr);
    EXPECT_EQ(cs.trTextCoin->parent(), &cs.gameObject());
    const GameObject* coin = cs.trTextCoin->find("coin");
    EXPECT_EQ(coin->localPosition().x, 0);
    EXPECT_EQ(coin->localPosition().y, 0);
    // Health bars are children of the canvas root with the fill first, pivot on the left.
    for (GameObject* bar : {cs.trHP, cs.trHPPlayer}) {
        EXPECT_EQ(bar->parent(), &cs.gameObject());
        EXPECT_FALSE(bar->activeSelf());
        EXPECT_EQ(engine::uiRect(*bar->child(0)).pivot.x, 0);
    }
    // The level bar grows from its left end, from nothing.
    EXPECT_EQ(engine::uiRect(cs.imgProcess->gameObject()).pivot.x, 0);
    EXPECT_EQ(cs.imgProcess->gameObject().localScale().x, 0);
    EXPECT_EQ(cs.imgBow->parent(), cs.imgProcess->gameObject().parent());
    // The energy gauge starts full; the markers start hidden.
    EXPECT_EQ(cs.imgFillProcess->type, engine::ImageType::Filled);
    EXPECT_EQ(cs.imgFillProcess->fillAmount, 1);
    EXPECT_FALSE(cs.p1->activeSelf());
    EXPECT_FALSE(cs.p2->activeSelf());
    // The win screen's texts are where the end screens write them.
    for (const char* path : {"panel/panel/Score", "panel/panel/Best", "panel/panel/Coin"}) {
        const GameObject* o = cs.panelGameWin->find(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_NE(o->getComponent<engine::Text>(), nullptr) << path;
    }
}

TEST(PlayUiLookTest, HudInPlayShowsTheCountersBarsAndTheDragLine) {
    PlayScene p(1080, 1920);
    p.load();
    p.frame();
    p.cs().clickStartGame();
    p.frames(20, 0.05f);
    CanvasScript& cs = p.cs();
    cs.setTextLevel("Level 7");
    cs.updateScore(1250);
    cs.updateTextCoins(1140);
    cs.imgProcess->gameObject().setLocalScale({0.45f, 1, 1});
    cs.imgBow->setPosition(cs.imgProcess->gameObject().position() +
                           engine::Vec3{0.45f * cs.progressBarLength(), 0, 0});
    cs.showHPPlayer({-250, -120, 0}, 0.8f);
    cs.showHPEnemy({220, 180, 0}, 0.35f);
    cs.showTextBoss();
    auto drag = [&](engine::PointerPhase ph, Vec2 canvasPos) {
        const Vec2 s = cs.gameObject().getComponent<engine::Canvas>()->canvasToScreen(canvasPos);
        p.rt.queuePointer({ph, 1, s});
        p.frame();
    };
    drag(engine::PointerPhase::Down, {120, 60});
    drag(engine::PointerPhase::Move, {20, -80});
    drag(engine::PointerPhase::Move, {-60, -200});
    cs.imgFillProcess->fillAmount = 0.6f;
    p.frames(8, 0.05f);  // let the pops settle
    shot(p, "hud.png");

    // The drag line runs between the markers: white along its middle.
    const Rgb mid = pixelAt(p, {30, -70});
    EXPECT_GT(mid.r, 200);
    EXPECT_GT(mid.g, 200);
    EXPECT_GT(mid.b, 200);
    // The gauge shows its fill on the left and the empty track on the right.
    const Rgb full = pixelAt(p, {-100, -468});
    EXPECT_GT(full.b, 200);
    EXPECT_GT(full.g, 170);
    const Rgb empty = pixelAt(p, {120, -468});
    EXPECT_LT(empty.g, full.g - 60);
}

TEST(PlayUiLookTest, TutorialAndWinScreenCloseOnTheirButtons) {
    PlayScene p(1080, 1920);
    p.load();
    p.frame();
    p.cs().clickStartGame();
    p.frames(20, 0.05f);
    // The first-level hint closes on its button.
    p.cs().panelTut->setActive(true);
    p.frames(8, 0.05f);
    shot(p, "tutorial.png");
    const auto* canvas = p.cs().gameObject().getComponent<engine::Canvas>();
    const Vec2 ok = canvas->canvasToScreen(
        engine::uiRect(*p.cs().panelTut->find("card/ok")).canvasBounds().centre());
    p.rt.queuePointer({engine::PointerPhase::Down, 1, ok});
    p.frame();
    p.rt.queuePointer({engine::PointerPhase::Up, 1, ok});
    p.frame();
    EXPECT_FALSE(p.cs().panelTut->activeSelf());

    p.cs().updateScore(340);
    p.cs().showWinLevel();
    p.frames(70, 0.05f);
    ASSERT_TRUE(p.cs().panelGameWin->activeSelf());
    shot(p, "win.png");

    // Its next button goes on to the next level.
    GameObject* next = p.cs().panelGameWin->find("panel/next");
    ASSERT_NE(next, nullptr);
    const Vec2 at = canvas->canvasToScreen(engine::uiRect(*next).canvasBounds().centre());
    p.rt.queuePointer({engine::PointerPhase::Down, 1, at});
    p.frame();
    p.rt.queuePointer({engine::PointerPhase::Up, 1, at});
    p.frame();
    EXPECT_TRUE(CanvasScript::restartPending());
    p.frame();
    EXPECT_TRUE(p.playing());
}

}  // namespace
