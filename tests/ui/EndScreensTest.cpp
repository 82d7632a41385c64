// The screens that end a level: the rescue offer's real-time countdown and its three
// endings, the game-over screen after it, the win screen's prize and rate popup, and the
// best score on both screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PlaySceneFixture.h"
#include "content/GameData.h"
#include "content/HouseAds.h"
#include "engine/AppServices.h"
#include "engine/AudioSource.h"
#include "engine/ui/Text.h"
#include "services/AdManager.h"
#include "services/HouseAdPlayer.h"
#include "ui/RescurePlayer.h"
#include "world/GameController.h"

namespace {

using playtest::PlayScene;

constexpr float kStep = 1.0f / 30;  // seconds per test frame, game and real alike

// The play scene on a tiny screen (the layout is in canvas units), with the level driver
// and advertising the game has.
class EndScreens : public ::testing::Test {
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
    }

    // Loads the play scene and starts play as a tap does.
    void play() {
        p.load();
        p.frame(kStep);
        p.cs().clickStartGame();
        run(1);
        ASSERT_TRUE(p.playing());
    }
    void frames(int n) { p.frames(n, kStep); }
    void run(float seconds) { frames(static_cast<int>(seconds / kStep + 0.5f)); }

    // The archer as its death leaves it: no health, hidden, and the touch pad hidden.
    void killArcher() {
        p.archer().hp = 0;
        p.archer().gameObject().setActive(false);
        TouchPad::Instance->gameObject().setActive(false);
    }
    // Death, then the rescue offer up after its 4 s of real time.
    void openRescue() {
        killArcher();
        p.cs().startSequence(p.cs().coShowRescureMyMan());
        run(4.1f);
        ASSERT_TRUE(rescue().activeSelf());
    }
    engine::GameObject& rescue() { return *p.cs().panelGameRescure; }
    RescurePlayer& offer() { return *rescue().getComponent<RescurePlayer>(); }
    HouseAdPlayer& house() { return *HouseAdPlayer::instance; }
    float timeScale() { return p.rt.time().timeScale(); }
    std::string label(engine::GameObject* panel, const char* path) {
        return panel->find(path)->getComponent<engine::Text>()->text();
    }

    PlayScene p{72, 128};
};

TEST_F(EndScreens, TheRescueOfferCountsDownNineTicksOnRealTimeAndEndsInGameOver) {
    play();
    killArcher();
    p.cs().startSequence(p.cs().coShowRescureMyMan());
    run(3.9f);
    EXPECT_FALSE(rescue().activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 1);

    // Frame by frame from here: the label, the tick sounds (each a new one-shot) and the
    // lit star, from the frame the offer opens to the frame it closes.
    const engine::AudioSource& effects = *SoundManager::instance->effectsChannel();
    std::set<uint64_t> sounds;
    for (const auto& v : effects.oneShots()) sounds.insert(v.ticket);
    const size_t soundsBefore = sounds.size();
    for (int i = 0; i < 10 && !rescue().activeSelf(); ++i) frames(1);
    ASSERT_TRUE(rescue().activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 0);

    std::vector<std::string> labels;  // one entry per run of equal labels
    std::vector<int> framesShown;
    std::set<int> starsLit;
    // The countdown takes its first step on the panel's first frame after it opened.
    int openFrames = 0;
    while (rescue().activeSelf() && openFrames < 400) {
        frames(1);
        ++openFrames;
        for (const auto& v : effects.oneShots()) sounds.insert(v.ticket);
        const std::string now = offer().textTime->text();
        if (labels.empty() || labels.back() != now) {
            labels.push_back(now);
            framesShown.push_back(0);
        }
        ++framesShown.back();
        starsLit.insert(offer().litStar());
        int lit = 0;
        for (engine::GameObject* star : offer().arrStar) lit += star->child(0)->activeSelf();
        ASSERT_EQ(lit, 1);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(framesShown.front(), 1);  // 9 for the first step only
    for (size_t i = 1; i + 1 < framesShown.size(); ++i) EXPECT_NEAR(framesShown[i], 30, 1) << i;
    EXPECT_EQ(sounds.size() - soundsBefore, 9u);
    EXPECT_EQ(starsLit.size(), offer().arrStar.size());  // the light ran round
    // About ten seconds after it opened (9 on the clock, then one more at 0).
    EXPECT_NEAR(static_cast<float>(openFrames) * kStep, 10, 0.15f);
    EXPECT_FLOAT_EQ(timeScale(), 1);

    // The game-over screen 2 s of game time later, pausing the game, full health again.
    EXPECT_FALSE(p.cs().panelGameLose->activeSelf());
    run(1.9f);
    EXPECT_FALSE(p.cs().panelGameLose->activeSelf());
    run(0.2f);
    EXPECT_TRUE(p.cs().panelGameLose->activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_EQ(p.archer().hp, p.archer().hp0);
}

TEST_F(EndScreens, WatchingFreezesTheCountdownAndEachOutcomeEndsTheOfferItsWay) {
    struct Case {
        AdsMode mode;
        bool revived;     // rewarded: the archer stands, the offer closes, play resumes
        bool messageBox;  // not watched to the end: the message box over the offer
    };
    const Case cases[] = {
        {AdsMode::Finished, true, false},
        {AdsMode::Skipped, false, true},
        {AdsMode::Failed, false, true},
        {AdsMode::None, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(adsModeName(c.mode));
        play();
        engine::GameObject* box = p.cs().panelMessageBox;
        if (!box) {  // the message box itself is the combat feedback's content
            box =
                &p.cs().gameObject().scene().createObject("panelMessageBox", &p.cs().gameObject());
            box->setActive(false);
            p.cs().panelMessageBox = box;
        }
        openRescue();
        run(1.5f);
        house().mode = c.mode;
        offer().watchVideo();
        const float left = offer().secondsLeft();
        EXPECT_LT(left, 9);
        run(6);  // the whole video and more
        EXPECT_FALSE(house().videoPlaying());
        EXPECT_EQ(box->activeSelf(), c.messageBox);
        if (c.revived) {
            EXPECT_FALSE(rescue().activeSelf());
            EXPECT_FLOAT_EQ(timeScale(), 1);
            EXPECT_EQ(p.archer().hp, p.archer().hp0);
            EXPECT_TRUE(p.archer().gameObject().activeSelf());
            EXPECT_TRUE(TouchPad::Instance->gameObject().activeSelf());
        } else {
            EXPECT_TRUE(rescue().activeSelf());  // the offer stays, its countdown frozen
            EXPECT_FLOAT_EQ(timeScale(), 0);
            EXPECT_FLOAT_EQ(offer().secondsLeft(), left);
            EXPECT_EQ(p.archer().hp, 0);
            EXPECT_FALSE(p.archer().gameObject().activeSelf());
            // Declining still leads on to the game-over screen.
            offer().noThank();
            EXPECT_FLOAT_EQ(timeScale(), 1);
            run(2.1f);
            EXPECT_TRUE(p.cs().panelGameLose->activeSelf());
        }
        EXPECT_FALSE(p.cs().panelGameLose->activeSelf() && c.revived);
    }
}

TEST_F(EndScreens, TheRevivingVideoPlaysWhileTheGameIsPaused) {
    play();
    openRescue();
    offer().watchVideo();
    ASSERT_TRUE(house().videoPlaying());
    const double gameTime = p.rt.time().time();
    run(2);
    EXPECT_TRUE(house().videoPlaying());
    EXPECT_EQ(p.rt.time().time(), gameTime);  // the duel stands still behind the video
    EXPECT_TRUE(rescue().activeSelf());
    run(3.2f);
    EXPECT_FALSE(rescue().activeSelf());
    EXPECT_GT(p.rt.time().time(), gameTime);
}

TEST_F(EndScreens, TheWinScreenPaysItsLuckyValueAndShowsTheBalanceFromBefore) {
    play();
    p.cs().updateTextCoins(40 - p.cs().coins);
    ASSERT_EQ(p.cs().coins, 40);
    p.cs().showWinLevel();
    run(2.9f);
    EXPECT_FALSE(p.cs().panelGameWin->activeSelf());
    run(0.2f);
    ASSERT_TRUE(p.cs().panelGameWin->activeSelf());
    EXPECT_EQ(p.cs().coins, 40);  // no prize before its toast
    run(0.5f);
    const int prize = p.cs().coins - 40;
    const auto& lucky = CanvasScript::kLuckyValues;
    EXPECT_NE(std::find(lucky.begin(), lucky.end(), prize), lucky.end()) << prize;
    EXPECT_EQ(Progress::read(p.rt.store(), Progress::coins), 40 + prize);  // saved
    EXPECT_EQ(p.cs().textCoins->text(), std::to_string(40 + prize));
    EXPECT_EQ(label(p.cs().panelGameWin, "panel/panel/Coin"), "Coin : 40");
    if (engine::GameObject* toast = p.cs().toastCoin) {
        EXPECT_TRUE(toast->activeSelf());
        EXPECT_EQ(toast->child(1)->child(1)->getComponent<engine::Text>()->text(),
                  std::to_string(prize));
    }
    EXPECT_FLOAT_EQ(timeScale(), 1);  // the win screen does not pause
}

TEST_F(EndScreens, TheLuckyValueIsDrawnAtRandomNotOneFixedPrize) {
    // A pick over the eight values: a few wins bring different prizes.
    std::set<int> seen;
    for (int win = 0; win < 24 && seen.size() < 3; ++win) {
        play();
        const int before = p.cs().coins;
        p.cs().showWinLevel();
        run(3.6f);
        seen.insert(p.cs().coins - before);
    }
    EXPECT_GE(seen.size(), 3u);  // not one fixed prize
}

TEST_F(EndScreens, TheRatePopupFollowsTheLevelWonAndTheAnswerGiven) {
    struct Case {
        int level;  // the level won, counted from 0
        int rated;  // the stored answer
        bool shown;
    };
    const Case cases[] = {
        {5, 0, true},    {0, 0, false}, {5, 1, false},  {10, -1, true},
        {15, -10, true}, {4, 0, false}, {6, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " rated " + std::to_string(c.rated));
        Progress::write(p.rt.store(), Progress::level, c.level);
        Progress::write(p.rt.store(), Progress::rated, c.rated);
        play();
        ASSERT_EQ(GameController::instance->currentLevel, c.level);
        p.cs().showWinLevel();
        run(3.6f);  // the win screen and its coin toast
        EXPECT_FALSE(p.cs().panelRate->activeSelf());
        run(0.5f);
        EXPECT_EQ(p.cs().panelRate->activeSelf(), c.shown);
    }
}

TEST_F(EndScreens, TheRateAnswersAreSavedAndRatingOpensTheStorePage) {
    struct Case {
        void (CanvasScript::*click)();
        int rated;
        bool opensStore;
    };
    const Case cases[] = {
        {&CanvasScript::clickRate, 1, true},
        {&CanvasScript::clickRateMeLater, -1, false},
        {&CanvasScript::clickNoThank, -10, false},
    };
    play();
    auto& app = p.rt.system<engine::AppServices>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rated);
        const int64_t opened = app.openedCount();
        p.cs().showRatePopUp();
        ASSERT_TRUE(p.cs().panelRate->activeSelf());
        (p.cs().*c.click)();
        EXPECT_FALSE(p.cs().panelRate->activeSelf());
        EXPECT_EQ(Progress::read(p.rt.store(), Progress::rated), c.rated);
        EXPECT_EQ(app.openedCount() - opened, c.opensStore ? 1 : 0);
    }
    EXPECT_EQ(app.lastOpenedURL(), content::gameSettings(p.rt).storePageAddress);
}

TEST_F(EndScreens, TheBestScoreIsKeptOnEqualAndReplacedOnHigherOnBothScreens) {
    struct Case {
        bool win;
        int best;
        int score;
        int bestAfter;
    };
    const Case cases[] = {
        {true, 120, 120, 120},  {true, 120, 121, 121},  {true, 120, 80, 120},
        {false, 120, 120, 120}, {false, 120, 300, 300}, {false, 120, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.win ? "win " : "game over ") + std::to_string(c.score));
        Progress::write(p.rt.store(), Progress::score, c.best);
        play();
        CanvasScript::score = c.score;
        engine::GameObject* panel = c.win ? p.cs().panelGameWin : p.cs().panelGameLose;
        if (c.win) {
            p.cs().showWinLevel();
        } else {
            p.cs().showGameOver();
        }
        run(3.1f);
        ASSERT_TRUE(panel->activeSelf());
        EXPECT_EQ(label(panel, "panel/panel/Score"), std::to_string(c.score));
        EXPECT_EQ(label(panel, "panel/panel/Best"), "Best : " + std::to_string(c.bestAfter));
        EXPECT_EQ(Progress::read(p.rt.store(), Progress::score), c.bestAfter);
        CanvasScript::score = 0;
    }
}

}  // namespace
