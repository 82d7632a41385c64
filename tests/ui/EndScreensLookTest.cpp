// The end screens, the rate popup and the house ads as built: every button on screen and
// answering a real tap, the video overlay above everything and taking every touch. With
// ARCHER_SHOTS set to a folder the screens are written there as PNGs.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "PlaySceneFixture.h"
#include "content/GameData.h"
#include "content/HouseAds.h"
#include "engine/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "services/AdManager.h"
#include "services/HouseAdPlayer.h"
#include "ui/RescurePlayer.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using playtest::PlayScene;

class EndScreensLook : public ::testing::Test {
  protected:
    void SetUp() override {
        p.extra = [](engine::Scene& s) {
            content::ensureAdManager(s);
            // The shipped levels; with no ramps built the first segment never comes, so
            // play stays on the first duel until a test ends it.
            s.runtime().lifecycle().beginBuild();
            auto& gc = s.createObject("GameController").addComponent<GameController>();
            gc.dataLevel = &content::dataLevel(s.runtime());
            s.runtime().lifecycle().endBuild();
        };
        p.load();
        p.frame();
        p.cs().clickStartGame();
        p.frames(10, 0.1f);
    }
    void shot(const char* name) {
        if (const char* dir = std::getenv("ARCHER_SHOTS")) {
            const std::string path = std::string(dir) + "/" + name;
            EXPECT_EQ(IMG_SavePNG(p.rt.system<engine::Graphics>().offscreen(), path.c_str()), 0)
                << IMG_GetError();
        }
    }
    // The screen point at the centre of `obj`, which must lie wholly on the screen.
    Vec2 centreOf(GameObject& obj) {
        const engine::UiBounds b = engine::uiRect(obj).canvasBounds();
        EXPECT_GE(b.min.x, -360) << obj.name();
        EXPECT_LE(b.max.x, 360) << obj.name();
        EXPECT_GE(b.min.y, -640) << obj.name();
        EXPECT_LE(b.max.y, 640) << obj.name();
        const auto* canvas = p.cs().gameObject().getComponent<engine::Canvas>();
        return canvas->canvasToScreen(b.centre());
    }
    // A tap on the button at `path` under `panel`; it must be the topmost target there.
    void tap(GameObject& panel, const char* path) {
        GameObject* button = panel.find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_NE(button->getComponent<engine::Button>(), nullptr) << path;
        const Vec2 at = centreOf(*button);
        const auto hit = p.rt.system<engine::UiSystem>().raycast(at);
        ASSERT_NE(hit.graphic, nullptr) << path;
        EXPECT_EQ(engine::UiSystem::handlerObject(&hit.graphic->gameObject()), button) << path;
        p.rt.queuePointer({engine::PointerPhase::Down, 1, at});
        p.frame(0.02f);
        p.rt.queuePointer({engine::PointerPhase::Up, 1, at});
        p.frame(0.02f);
    }

    PlayScene p{720, 1280};
};

TEST_F(EndScreensLook, TheOfferPlaysTheHouseVideoKeepsItselfOnASkipAndLeadsToGameOver) {
    p.archer().hp = 0;
    p.cs().startSequence(p.cs().coShowRescureMyMan());
    p.frames(42, 0.1f);
    GameObject& rescue = *p.cs().panelGameRescure;
    ASSERT_TRUE(rescue.activeSelf());
    shot("rescue.png");

    tap(rescue, "body/btnWatchVideo");
    HouseAdPlayer& house = *HouseAdPlayer::instance;
    ASSERT_TRUE(house.videoPlaying());
    // The video takes every touch: a tap where the offer's button lies reaches the ads.
    const Vec2 under = centreOf(*rescue.find("body/btnWatchVideo"));
    const auto hit = p.rt.system<engine::UiSystem>().raycast(under);
    ASSERT_NE(hit.canvas, nullptr);
    EXPECT_EQ(&hit.canvas->gameObject(), &house.gameObject());
    p.frames(25, 0.1f);
    shot("video.png");
    tap(*house.panelVideo, "btnSkip");  // skipped: nothing paid, the offer stays
    EXPECT_FALSE(house.videoPlaying());
    EXPECT_TRUE(rescue.activeSelf());
    // and the message box over it says why; its OK button closes it.
    GameObject& box = *p.cs().panelMessageBox;
    ASSERT_TRUE(box.activeSelf());
    tap(box, "ok");
    EXPECT_FALSE(box.activeSelf());

    tap(rescue, "body/btnNoThanks");
    EXPECT_FALSE(rescue.activeSelf());
    p.frames(22, 0.1f);
    ASSERT_TRUE(p.cs().panelGameLose->activeSelf());
    shot("gameover.png");
    tap(*p.cs().panelGameLose, "panel/retry");
    EXPECT_TRUE(CanvasScript::restartPending());
}

// The win screen lights the stars the level earned and says why under them.
TEST_F(EndScreensLook, TheWinScreenLightsOnlyTheStarsEarned) {
    struct Case {
        int hpLost;
        bool rescued;
        int stars;
        const char* picture;
    };
    const Case cases[] = {{60, false, 2, nullptr}, {10, true, 1, "win-one-star.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        p.archer().hpLost = c.hpLost;
        p.archer().rescuredHero = c.rescued;
        p.cs().panelGameWin->setActive(false);
        p.cs().showWinLevel();
        p.frames(40, 0.1f);
        ASSERT_TRUE(p.cs().panelGameWin->activeSelf());
        if (c.picture) shot(c.picture);
        EXPECT_EQ(p.cs().stars, c.stars);
        for (int i = 0; i < 3; ++i) {
            GameObject* lit = p.cs().panelGameWin->find("panel/star" + std::to_string(i) + "/lit");
            ASSERT_NE(lit, nullptr);
            EXPECT_EQ(lit->activeSelf(), i < c.stars) << i;
        }
        GameObject* rule = p.cs().panelGameWin->find("panel/starsRule");
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->getComponent<engine::Text>()->text(), CanvasScript::starsRule(c.stars));
    }
}

TEST_F(EndScreensLook, TheRatePopupsButtonsEachGiveTheirAnswer) {
    struct Case {
        const char* button;
        int rated;
    };
    const Case cases[] = {{"panel/btnLater", -1}, {"panel/btnNoThanks", -10}, {"panel/btnRate", 1}};
    p.cs().updateScore(1250);
    p.cs().showWinLevel();
    p.frames(40, 0.1f);
    shot("win.png");
    for (const Case& c : cases) {
        p.cs().showRatePopUp();
        p.frames(4, 0.1f);
        if (c.rated == -1) shot("rate.png");
        tap(*p.cs().panelRate, c.button);
        EXPECT_FALSE(p.cs().panelRate->activeSelf()) << c.button;
        EXPECT_EQ(Progress::read(p.rt.store(), Progress::rated), c.rated) << c.button;
    }
}

TEST_F(EndScreensLook, TheBannerSitsAlongTheTopEdge) {
    AdManager::Instance->showBanner();
    p.frame(0.02f);
    shot("banner.png");
    GameObject& strip = *HouseAdPlayer::instance->bannerStrip;
    const engine::UiBounds b = engine::uiRect(strip).canvasBounds();
    EXPECT_FLOAT_EQ(b.max.y, 640);
    EXPECT_FLOAT_EQ(b.min.x, -360);
    EXPECT_FLOAT_EQ(b.max.x, 360);
    EXPECT_LT(b.size().y, 160);  // a strip, not a cover

    // A video covers the banner too: a tap on the strip reaches the video, not the banner.
    AdManager::Instance->setCallBackRewardAds([](ResultAds) {});
    AdManager::Instance->showRewardAds();
    p.frame(0.02f);
    const auto* canvas = p.cs().gameObject().getComponent<engine::Canvas>();
    const auto hit = p.rt.system<engine::UiSystem>().raycast(canvas->canvasToScreen(b.centre()));
    ASSERT_NE(hit.graphic, nullptr);
    EXPECT_TRUE(hit.graphic->gameObject().isChildOf(*HouseAdPlayer::instance->panelVideo) ||
                &hit.graphic->gameObject() == HouseAdPlayer::instance->panelVideo);
}

}  // namespace
