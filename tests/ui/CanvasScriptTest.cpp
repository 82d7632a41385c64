// The game screen: the start of play and its health, the camera fit, the three reloads with
// what they carry over, the coin and score counters and the shot-energy gauge.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "PlaySceneFixture.h"
#include "engine/AudioSource.h"
#include "engine/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"

namespace {

using playtest::PlayScene;

// Loads the play scene and runs its first frame: the home screen, waiting for a tap.
void startOnHome(PlayScene& p) {
    p.load();
    p.frame();
    ASSERT_TRUE(p.onHomeScreen());
}

// A tap, then frames until the camera fit is over.
void tapAndSettle(PlayScene& p) {
    p.cs().clickStartGame();
    p.frames(90);
    ASSERT_TRUE(p.playing());
}

TEST(CanvasScriptTest, FirstStartOfTheAppHasFullHealthAndTheHomeScreenWaitsForATap) {
    PlayScene p;
    startOnHome(p);
    p.frames(30);
    EXPECT_TRUE(p.onHomeScreen());
    EXPECT_FLOAT_EQ(p.cam().orthographicSize, 5);  // no zoom before the tap
    EXPECT_TRUE(SoundManager::instance->musicChannel()->isPlaying());
    p.archer().hp = 7;
    tapAndSettle(p);
    EXPECT_EQ(p.archer().hp, p.archer().hp0);
    EXPECT_FALSE(SoundManager::instance->startGame);
}

TEST(CanvasScriptTest, RestartStartsPlayWithoutATapWithFullHealthAndScoreZero) {
    PlayScene p;
    startOnHome(p);
    tapAndSettle(p);
    p.archer().hp = 30;
    p.cs().updateScore(120);
    const int64_t loads = p.rt.sceneLoadCount();

    p.cs().clickRestart();
    p.frame();  // the reload happens at the end of this frame
    ASSERT_EQ(p.rt.sceneLoadCount(), loads + 1);
    p.frame();  // the new scene's first frame
    EXPECT_TRUE(p.playing());
    EXPECT_EQ(p.archer().hp, p.archer().hp0);
    EXPECT_EQ(CanvasScript::score, 0);
    EXPECT_EQ(p.cs().textScore->text(), "0");
}

TEST(CanvasScriptTest, NextLevelStartsWithoutATapWithTheNewCaptionAndTheCarriedHealth) {
    PlayScene p;
    startOnHome(p);
    tapAndSettle(p);
    EXPECT_EQ(p.cs().textLevelInGame->text(), "Level 1");
    p.cs().updateScore(55);
    p.archer().hp = 42;
    // The level driver's nextLevel saves the next level number; stand in for it here.
    Progress::write(p.rt.store(), Progress::level, 3);

    p.cs().clickNextLevel();
    EXPECT_EQ(ArcherMan::lastHP, 42);
    p.frame();
    p.frame();
    EXPECT_TRUE(p.playing());
    EXPECT_EQ(p.archer().hp, 42);
    EXPECT_EQ(p.cs().textLevelInGame->text(), "Level 4");
    EXPECT_EQ(p.cs().textLevel->text(), "Level 4");
    EXPECT_EQ(CanvasScript::score, 55);  // the run goes on
}

TEST(CanvasScriptTest, HomeShowsTheHomeScreenAndKeepsTheScore) {
    PlayScene p;
    startOnHome(p);
    tapAndSettle(p);
    p.cs().updateScore(70);

    p.cs().clickHome();
    p.frame();
    p.frames(30);
    EXPECT_TRUE(p.onHomeScreen());
    EXPECT_FALSE(CanvasScript::restartPending());
    EXPECT_EQ(CanvasScript::score, 70);
    EXPECT_EQ(p.cs().textScore->text(), "70");
    EXPECT_FLOAT_EQ(p.cam().orthographicSize, 5);
}

// Going home after the first start carries no health from a won level: lastHP is 0, and an
// archer with 0 health could never lose. Such a start gets full health.
TEST(CanvasScriptTest, AStartWithNoCarriedHealthGetsFullHealth) {
    struct Case {
        int lastHP;
        int expected;  // -1: the archer's full health
    };
    for (const Case c : {Case{0, -1}, Case{-5, -1}, Case{37, 37}}) {
        PlayScene p;
        startOnHome(p);
        tapAndSettle(p);  // clears the first-start flag
        ArcherMan::lastHP = c.lastHP;
        p.cs().clickHome();
        p.frame();
        p.frame();
        ASSERT_TRUE(p.onHomeScreen());
        p.archer().hp = 0;
        p.cs().clickStartGame();
        const int want = c.expected < 0 ? p.archer().hp0 : c.expected;
        EXPECT_EQ(p.archer().hp, want) << "lastHP " << c.lastHP;
    }
}

TEST(CanvasScriptTest, ACameraAlreadyFittedSetsUpTheFirstSegmentInsideTheTap) {
    PlayScene p;
    // a1 and a2 on the left and right edges of the view: the fit is already there.
    const float halfWidth = 5.0f * 720.0f / 1280.0f;
    p.a1x = -halfWidth + 0.0005f;
    p.a2x = halfWidth;
    startOnHome(p);
    int fitted = 0;
    p.cs().onCameraFitted.connect([&fitted] { ++fitted; });
    p.cs().clickStartGame();
    EXPECT_EQ(fitted, 1);
    EXPECT_NEAR(p.cam().orthographicSize, 5, 0.001f);
    p.frames(10);
    EXPECT_EQ(fitted, 1);
}

TEST(CanvasScriptTest, TheFitClosesATenthOfTheGapPerFrameAndSnaps) {
    PlayScene p;  // a span of 6 units on a view 5.625 wide: the target is 5.333
    startOnHome(p);
    const float target = 6.0f / (2 * 5.0f * 720.0f / 1280.0f) * 720.0f * 5.0f / 720.0f;
    int fitted = 0;
    int fittedAtFrame = -1;
    int frame = 0;
    p.cs().onCameraFitted.connect([&] {
        ++fitted;
        fittedAtFrame = frame;
    });

    p.cs().clickStartGame();
    float size = p.cam().orthographicSize;
    EXPECT_NEAR(size, 5 + (target - 5) * 0.1f, 1e-5f);  // the first step is taken at once
    while (fitted == 0 && frame < 200) {
        const float gap = target - size;
        p.frame();
        ++frame;
        const float now = p.cam().orthographicSize;
        if (fitted == 0) {
            EXPECT_NEAR(now - size, gap * 0.1f, 1e-5f) << "frame " << frame;
        } else {
            EXPECT_LE(std::fabs(gap), 0.01f + 1e-6f);  // it snaps only once this close
            EXPECT_EQ(now, target);
        }
        size = now;
    }
    ASSERT_EQ(fitted, 1);
    EXPECT_GT(fittedAtFrame, 20);
    p.frames(20);
    EXPECT_EQ(p.cam().orthographicSize, target);
    EXPECT_EQ(fitted, 1);
}

TEST(CanvasScriptTest, SpendingMoreThanTheBalanceLeavesANegativeBalanceAndSavesIt) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("archer-coins-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "progress.db";
    {
        PlayScene p;
        p.rt.setStore(engine::Store::open(file));
        startOnHome(p);
        EXPECT_EQ(p.cs().coins, 200);  // a fresh install
        EXPECT_EQ(p.cs().textCoins->text(), "200");
        p.cs().updateTextCoins(-500);
        EXPECT_EQ(p.cs().coins, -300);
        EXPECT_EQ(p.cs().textCoins->text(), "-300");
        EXPECT_FALSE(p.rt.store().hasPendingWrites());
        auto* pop = p.cs().textCoins->gameObject().parent()->getComponent<engine::UiAnimation>();
        ASSERT_NE(pop, nullptr);
        EXPECT_TRUE(pop->isPlaying("pop"));
        p.cs().updateTextCoins(25);
    }
    const engine::Store reopened = engine::Store::open(file);
    EXPECT_EQ(reopened.getInt("coins", 200), -275);
    std::filesystem::remove_all(dir);
}

TEST(CanvasScriptTest, TheGaugeRefillsOverOneSecondOfGameTimeAndNotWhilePaused) {
    PlayScene p;
    startOnHome(p);
    tapAndSettle(p);
    engine::Image& gauge = *p.cs().imgFillProcess;
    ASSERT_EQ(gauge.fillAmount, 1);

    p.cs().showProcessEnegy();
    EXPECT_EQ(gauge.fillAmount, 1);  // full for the frame of the shot
    p.frame();
    EXPECT_LT(gauge.fillAmount, 0.05f);
    p.frames(29);
    EXPECT_NEAR(gauge.fillAmount, 0.5f, 0.02f);

    p.rt.time().setTimeScale(0);
    const float paused = gauge.fillAmount;
    p.frames(120);
    EXPECT_EQ(gauge.fillAmount, paused);

    p.rt.time().setTimeScale(1);
    int frames = 0;
    while (gauge.fillAmount < 1 && frames < 100) {
        p.frame();
        ++frames;
        if (gauge.fillAmount < 1) {
            EXPECT_GE(gauge.fillAmount, paused);
        }
    }
    EXPECT_GE(frames, 28);
    EXPECT_LE(frames, 32);
    EXPECT_EQ(gauge.fillAmount, 1);
}

TEST(CanvasScriptTest, CreationAndFirstFrameReadTheScreenTheStoreAndTheBar) {
    struct Case {
        int w, h;
        float sx, sy;
    };
    for (const Case c : {Case{720, 1280, 1, 1}, Case{1080, 1920, 720.0f / 1080, 1280.0f / 1920},
                         Case{1081, 1921, 720.0f / 1081, 1280.0f / 1921}}) {
        PlayScene p(c.w, c.h);
        Progress::write(p.rt.store(), Progress::coins, 1234);
        p.load();
        EXPECT_FLOAT_EQ(p.cs().sx, c.sx);
        EXPECT_FLOAT_EQ(p.cs().sy, c.sy);
        EXPECT_EQ(p.cs().coins, 1234);
        EXPECT_EQ(p.cs().rect, p.cs().gameObject().getComponent<engine::UiRect>());
        p.frame();
        EXPECT_EQ(p.cs().textCoins->text(), "1234");
        // The bar's end marker "2" sits at the right end of the full bar.
        engine::GameObject& bar = p.cs().imgProcess->gameObject();
        const engine::GameObject* end = bar.parent()->find("2");
        ASSERT_NE(end, nullptr);
        EXPECT_FLOAT_EQ(p.cs().progressBarLength(), end->position().x - bar.position().x);
        EXPECT_NEAR(p.cs().progressBarLength(), engine::uiRect(bar).size().x, 0.01f);
        EXPECT_EQ(p.cs().p1->position(), p.cs().p2->position());
    }
}

TEST(CanvasScriptTest, HealthBarsCaptionAndWinScreenShowAndHideOnTime) {
    PlayScene p;
    startOnHome(p);
    tapAndSettle(p);
    CanvasScript& cs = p.cs();

    // The player's bar 100 units over the archer's canvas position, at its fraction.
    const engine::Vec3 world{1, -2, 0};
    cs.showHPPlayer2(world, 0.4f);
    const engine::Vec3 v = p.cam().worldToViewportPoint(world);
    const engine::Vec3 expected{(v.x - 0.5f) * 720, (v.y - 0.5f) * 1280 + 100, 0};
    EXPECT_TRUE(cs.trHPPlayer->activeSelf());
    EXPECT_NEAR(cs.trHPPlayer->localPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(cs.trHPPlayer->localPosition().y, expected.y, 1e-3f);
    EXPECT_FLOAT_EQ(cs.trHPPlayer->child(0)->localScale().x, 0.4f);
    cs.showTextBoss();
    EXPECT_TRUE(cs.textBoss->activeSelf());
    p.frames(62);
    EXPECT_FALSE(cs.trHPPlayer->activeSelf());
    EXPECT_TRUE(cs.textBoss->activeSelf());
    p.frames(122);
    EXPECT_FALSE(cs.textBoss->activeSelf());

    // The win screen 3 s after the last enemy, with the run's score and a new best saved.
    Progress::write(p.rt.store(), Progress::score, 80);
    cs.updateScore(95);
    cs.showWinLevel();
    p.frames(170);
    EXPECT_FALSE(cs.panelGameWin->activeSelf());
    p.frames(15);
    ASSERT_TRUE(cs.panelGameWin->activeSelf());
    auto text = [&](const char* path) {
        return cs.panelGameWin->find(path)->getComponent<engine::Text>()->text();
    };
    EXPECT_EQ(text("panel/panel/Score"), "95");
    EXPECT_EQ(text("panel/panel/Best"), "Best : 95");
    EXPECT_EQ(text("panel/panel/Coin"), "Coin : 200");
    EXPECT_EQ(Progress::read(p.rt.store(), Progress::score), 95);
    EXPECT_FALSE(SoundManager::instance->musicChannel()->isPlaying());
}

}  // namespace
