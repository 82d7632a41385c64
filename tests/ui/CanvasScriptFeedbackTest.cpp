// The game screen's combat feedback: damage numbers from the pool and their per-frame
// growth and rise, the two health bars and their hides, the head-shot effect on real time,
// the level progress bar, the toasts and the message box, and what freezes at time scale 0.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlaySceneFixture.h"
#include "content/Ramp.h"
#include "data/DataLevel.h"
#include "engine/Graphics.h"
#include "engine/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/DelayDisable.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using playtest::PlayScene;

// Frame steps that add up exactly in binary, so "until t >= 0.25" ends on a known step.
constexpr float kStep64 = 1.0f / 64;
constexpr float kStep32 = 1.0f / 32;

// A small screen of the game's shape: every layout is the same, drawing is cheap.
class Feedback : public ::testing::Test {
  protected:
    Feedback() : p(180, 320) {}
    void SetUp() override {
        p.load();
        p.frame(kStep64);
    }
    CanvasScript& cs() { return p.cs(); }
    GameObject& canvas() { return cs().gameObject(); }
    // The damage numbers showing now, first to last under the canvas root.
    std::vector<GameObject*> numbers() {
        std::vector<GameObject*> out;
        for (size_t i = 0; i < canvas().childCount(); ++i) {
            GameObject* c = canvas().child(i);
            if (c->pooledFrom() == cs().prefabText && c->activeSelf()) out.push_back(c);
        }
        return out;
    }
    static std::string textOf(const GameObject& o) {
        return o.getComponent<engine::Text>()->text();
    }
    static float fillOf(const GameObject& bar) { return bar.child(0)->localScale().x; }

    PlayScene p;
};

TEST_F(Feedback, AWorldPointLandsOnTheCanvasByItsViewportPosition) {
    // The camera shows 10 units top to bottom on a 9:16 screen: 5.625 across.
    struct Case {
        Vec3 world;
        float x, y;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 0},
        {{0, 5, 0}, 0, 640},
        {{-2.8125f, -5, 0}, -360, -640},
        {{1.40625f, 2.5f, 3}, 180, 320},  // depth does not move it
    };
    for (const Case& c : cases) {
        const Vec3 at = cs().worldToCanvas(c.world);
        EXPECT_NEAR(at.x, c.x, 1e-3f);
        EXPECT_NEAR(at.y, c.y, 1e-3f);
        EXPECT_EQ(at.z, 0);
    }
}

TEST_F(Feedback, AnEnemyHitSpawnsANumberBehindTheHudWithTheBarUnderIt) {
    cs().showEffectTextTakeHP({1.40625f, 2.5f, 0}, 0.25f, 30);
    const std::vector<GameObject*> shown = numbers();
    ASSERT_EQ(shown.size(), 1u);
    GameObject& n = *shown[0];
    EXPECT_EQ(n.siblingIndex(), 0u);  // drawn first, behind everything else on the canvas
    EXPECT_EQ(textOf(n), "-30");
    EXPECT_NEAR(n.localPosition().x, 180, 1e-3f);
    EXPECT_NEAR(n.localPosition().y, 320 + 120, 1e-3f);
    EXPECT_EQ(n.getComponent<engine::Text>()->color, cs().colorTextEnemyHit);

    GameObject& bar = *cs().trHP;
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_FALSE(cs().trHPPlayer->activeSelf());
    EXPECT_NEAR(bar.localPosition().x, 180, 1e-3f);
    EXPECT_NEAR(bar.localPosition().y, 320 + 100, 1e-3f);
    EXPECT_FLOAT_EQ(fillOf(bar), 0.25f);
}

TEST_F(Feedback, ThePlayersNumberIsTheNegatedDamageAndTheHealReadsUnsignedInGreen) {
    struct Case {
        int damage;
        float percent;
        const char* text;
        bool heal;
    };
    const Case cases[] = {
        {15, 0.85f, "-15", false}, {0, 0.5f, "0", false}, {-1000, 1, "1000", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cs().showEffectTextTakeHPPlayer({0, 0, 0}, c.percent, c.damage);
        GameObject& n = *canvas().child(0);
        EXPECT_EQ(textOf(n), c.text);
        EXPECT_EQ(n.getComponent<engine::Text>()->color,
                  c.heal ? cs().colorTextHeal : cs().colorTextPlayerHit);
        EXPECT_TRUE(cs().trHPPlayer->activeSelf());
        EXPECT_FLOAT_EQ(fillOf(*cs().trHPPlayer), c.percent);
        EXPECT_NEAR(cs().trHPPlayer->localPosition().y, 100, 1e-3f);
    }
    EXPECT_FALSE(cs().trHP->activeSelf());
    EXPECT_NE(cs().colorTextHeal, cs().colorTextPlayerHit);
}

struct StepCase {
    const char* name;
    float step;
    int growSteps;  // steps until 0.25 s is reached
    int riseSteps;  // steps until 0.5 s is reached
};

class DamageNumber : public Feedback, public ::testing::WithParamInterface<StepCase> {};

TEST_P(DamageNumber, GrowsAndRisesByFixedAmountsPerFrameThenGoesBackToThePool) {
    const StepCase c = GetParam();
    p.frame(c.step);
    cs().showEffectTextTakeHP({0, 0, 0}, 0.5f, 12);
    GameObject& n = *numbers().at(0);
    const float y0 = n.localPosition().y;
    // The first growth step runs inside the call.
    EXPECT_NEAR(n.localScale().x, 1.1f, 1e-4f);
    EXPECT_EQ(n.localPosition().y, y0);
    for (int i = 1; i < c.growSteps; ++i) p.frame(c.step);
    const float grown = 1 + 0.1f * static_cast<float>(c.growSteps);
    EXPECT_NEAR(n.localScale().x, grown, 1e-4f);
    EXPECT_NEAR(n.localScale().y, grown, 1e-4f);
    EXPECT_EQ(n.localScale().z, 1);
    EXPECT_EQ(n.localPosition().y, y0);
    // Each phase ends at the step after its time is up; then the rise starts at once.
    p.frame(c.step);
    EXPECT_NEAR(n.localPosition().y, y0 + 1.2f, 1e-3f);
    for (int i = 1; i < c.riseSteps; ++i) p.frame(c.step);
    const float top = y0 + 1.2f * static_cast<float>(c.riseSteps);
    EXPECT_NEAR(n.localPosition().y, top, 1e-3f);
    EXPECT_NEAR(n.localScale().x, grown, 1e-4f);  // no more growth while it rises
    // Then it holds a second and is recycled: hidden, waiting in the pool.
    const int hold = static_cast<int>(std::lround(1 / c.step));
    for (int i = 0; i < hold; ++i) p.frame(c.step);
    EXPECT_TRUE(n.activeSelf());
    EXPECT_NEAR(n.localPosition().y, top, 1e-3f);
    p.frame(c.step);
    EXPECT_FALSE(n.activeSelf());
    EXPECT_EQ(p.rt.activeScene().pool().idleCount(*cs().prefabText), 1u);

    // The next number reuses it, at scale 1 again.
    cs().showEffectTextTakeHP({0, 0, 0}, 0.5f, 7);
    EXPECT_TRUE(n.activeSelf());
    EXPECT_EQ(textOf(n), "-7");
    EXPECT_NEAR(n.localScale().x, 1.1f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DamageNumber,
                         ::testing::Values(StepCase{"at_64fps", kStep64, 16, 32},
                                           StepCase{"at_32fps", kStep32, 8, 16}),
                         [](const ::testing::TestParamInfo<StepCase>& tc) {
                             return std::string(tc.param.name);
                         });

TEST_F(Feedback, ASecondHitRedrawsTheBarWhichStillHidesASecondAfterTheFirst) {
    cs().showEffectTextTakeHP({0, 0, 0}, 0.6f, 30);
    for (int i = 0; i < 32; ++i) p.frame(kStep64);          // half a second
    cs().showEffectTextTakeHP({1.40625f, 0, 0}, 0.0f, 60);  // the killing blow
    EXPECT_EQ(numbers().size(), 2u);
    EXPECT_FLOAT_EQ(fillOf(*cs().trHP), 0);  // an empty bar
    EXPECT_NEAR(cs().trHP->localPosition().x, 180, 1e-3f);
    EXPECT_EQ(textOf(*canvas().child(0)), "-60");
    for (int i = 0; i < 31; ++i) p.frame(kStep64);
    EXPECT_TRUE(cs().trHP->activeSelf());
    p.frame(kStep64);  // one second after the first hit
    EXPECT_FALSE(cs().trHP->activeSelf());
    // The second hit's own hide comes later and finds it hidden already.
    for (int i = 0; i < 40; ++i) p.frame(kStep64);
    EXPECT_FALSE(cs().trHP->activeSelf());
}

TEST_F(Feedback, TheHeadShotEffectRisesOnRealTimeAndHidesEvenWhilePaused) {
    GameObject& fx = *cs().effectHeadShot;
    ASSERT_FALSE(fx.activeSelf());
    p.rt.time().setFixedDeltaTime(kStep64);
    p.rt.time().setTimeScale(0);
    cs().showHeadShotEffect({2, 3});
    EXPECT_TRUE(fx.activeSelf());
    // Placed at the point, then the first step of 0.05 up at once.
    EXPECT_NEAR(fx.position().x, 2, 1e-5f);
    EXPECT_NEAR(fx.position().y, 3.05f, 1e-5f);
    EXPECT_EQ(fx.position().z, 0);
    // One step per physics step of real time: 64 steps for its second, 3.2 units in all.
    for (int i = 1; i < 64; ++i) p.frame(kStep64);
    EXPECT_NEAR(fx.position().y, 6.2f, 1e-4f);
    // The step after its second ends the rise; then a quarter second still, and hidden.
    for (int i = 0; i < 16; ++i) p.frame(kStep64);
    EXPECT_NEAR(fx.position().y, 6.2f, 1e-4f);
    EXPECT_TRUE(fx.activeSelf());
    p.frame(kStep64);
    EXPECT_FALSE(fx.activeSelf());
}

TEST_F(Feedback, AtTimeScaleZeroNumbersBarsToastsAndTheProgressBarFreeze) {
    GameController* gc = nullptr;
    DataLevel data;
    data.levels.resize(1);
    data.levels[0].arrRamps.resize(2);
    p.extra = [&gc, &data](engine::Scene& s) {
        GameObject& o = s.createObject("GameController");
        gc = &o.addComponent<GameController>();
        gc->rampPrefab = &content::rampTemplate();
        gc->dataLevel = &data;
    };
    p.load();
    p.frame(kStep64);
    ASSERT_NE(gc, nullptr);
    gc->numEnemyKilled = 1;

    cs().showEffectTextTakeHP({0, 0, 0}, 0.5f, 30);
    cs().showEffectTextTakeHPPlayer({0, -2, 0}, 0.5f, 30);
    cs().showToast("Paused?");
    cs().showToastCoin(50);
    cs().updateProcess();
    p.frame(kStep64);
    p.rt.time().setTimeScale(0);
    GameObject& n = *numbers().at(0);
    const Vec3 scale = n.localScale();
    const Vec3 at = n.localPosition();
    const float bar = cs().imgProcess->gameObject().localScale().x;
    const Vec3 bow = cs().imgBow->position();
    cs().showHeadShotEffect({0, 0});
    for (int i = 0; i < 300; ++i) p.frame(kStep64);  // nearly 5 s of real time

    EXPECT_EQ(n.localScale(), scale);
    EXPECT_EQ(n.localPosition(), at);
    EXPECT_EQ(numbers().size(), 2u);
    EXPECT_TRUE(cs().trHP->activeSelf());
    EXPECT_TRUE(cs().trHPPlayer->activeSelf());
    EXPECT_TRUE(cs().toast->activeSelf());
    EXPECT_TRUE(cs().toastCoin->activeSelf());
    EXPECT_EQ(cs().imgProcess->gameObject().localScale().x, bar);
    EXPECT_EQ(cs().imgBow->position(), bow);
    EXPECT_FALSE(cs().effectHeadShot->activeSelf());  // real time: it played and hid

    // Back at scale 1 everything goes on from where it stopped.
    p.rt.time().setTimeScale(1);
    for (int i = 0; i < 160; ++i) p.frame(kStep64);
    EXPECT_TRUE(numbers().empty());
    EXPECT_FALSE(cs().trHP->activeSelf());
    EXPECT_FALSE(cs().toast->activeSelf());
    EXPECT_FALSE(cs().toastCoin->activeSelf());
    EXPECT_FLOAT_EQ(cs().imgProcess->gameObject().localScale().x, 0.5f);
}

TEST_F(Feedback, ASecondToastReplacesTheTextAndTheFirstOnesHideStillCounts) {
    cs().showToast("Not enough coins");
    GameObject& toast = *cs().toast;
    EXPECT_TRUE(toast.activeSelf());
    EXPECT_EQ(textOf(*toast.child(0)), "Not enough coins");
    for (int i = 0; i < 64; ++i) p.frame(kStep64);
    cs().startSequence(cs().coShowToast("Bow unlocked"));
    EXPECT_EQ(textOf(*toast.child(0)), "Bow unlocked");
    for (int i = 0; i < 63; ++i) p.frame(kStep64);
    EXPECT_TRUE(toast.activeSelf());
    p.frame(kStep64);  // 2 s after the first
    EXPECT_FALSE(toast.activeSelf());
    for (int i = 0; i < 70; ++i) p.frame(kStep64);
    EXPECT_FALSE(toast.activeSelf());
}

TEST_F(Feedback, TheCoinToastShowsTheAmountAddsNothingAndHidesByItself) {
    const int coins = cs().coins;
    cs().showToastCoin(125);
    GameObject& toast = *cs().toastCoin;
    EXPECT_TRUE(toast.activeSelf());
    EXPECT_EQ(textOf(*toast.child(1)->child(1)), "125");
    EXPECT_EQ(cs().coins, coins);
    EXPECT_EQ(cs().textCoins->text(), std::to_string(coins));
    const DelayDisable* hide = toast.getComponent<DelayDisable>();
    ASSERT_NE(hide, nullptr);
    const int frames = static_cast<int>(std::lround(hide->time / kStep64));
    for (int i = 0; i < frames - 1; ++i) p.frame(kStep64);
    EXPECT_TRUE(toast.activeSelf());
    p.frame(kStep64);
    EXPECT_FALSE(toast.activeSelf());
}

TEST_F(Feedback, TheMessageBoxSaysTheVideoFailedEvenAfterTheShortBalanceText) {
    GameObject& box = *cs().panelMessageBox;
    EXPECT_FALSE(box.activeSelf());
    // The booster popup wrote its short-balance line into the box earlier.
    box.child(0)->getComponent<engine::Text>()->setText("You have not enounght coins !");
    cs().showMessageBox();
    EXPECT_TRUE(box.activeInHierarchy());
    EXPECT_EQ(textOf(*box.child(0)), CanvasScript::kVideoNotShown);
}

// The progress bar against a level driver whose level data is three levels of one, two
// and three segments.
class ProgressBar : public Feedback {
  protected:
    void SetUp() override {}
    GameController& start(int savedLevel) {
        data.levels.resize(3);
        for (size_t i = 0; i < data.levels.size(); ++i) data.levels[i].arrRamps.resize(i + 1);
        ::Progress::write(p.rt.store(), ::Progress::level, savedLevel);
        p.extra = [this](engine::Scene& s) {
            GameObject& o = s.createObject("GameController");
            gc = &o.addComponent<GameController>();
            gc->rampPrefab = &content::rampTemplate();
            gc->dataLevel = &data;
        };
        p.load();
        p.frame(kStep64);
        return *gc;
    }
    // Frames until the bar stops growing; the scales seen on the way.
    std::vector<float> fill() {
        std::vector<float> seen;
        float last = -1;
        for (int i = 0; i < 200; ++i) {
            p.frame(kStep64);
            const float x = cs().imgProcess->gameObject().localScale().x;
            if (x == last) break;
            seen.push_back(x);
            last = x;
        }
        return seen;
    }
    float bar() { return cs().imgProcess->gameObject().localScale().x; }

    DataLevel data;
    GameController* gc = nullptr;
};

TEST_F(ProgressBar, GrowsOneLengthPerSecondWithTheBowOnTheTipAndEndsAtExactlyFull) {
    GameController& g = start(1);  // two segments
    GameObject& img = cs().imgProcess->gameObject();
    ASSERT_EQ(bar(), 0);
    g.numEnemyKilled = 1;
    cs().updateProcess();
    const std::vector<float> half = fill();
    EXPECT_EQ(bar(), 0.5f);
    // 0.5 at 1/64 a frame: 32 steps of growth, the bow riding on the tip.
    EXPECT_NEAR(static_cast<float>(half.size()), 32, 1);
    const Vec3 tip = img.position() + Vec3{half.back() * cs().progressBarLength(), 0, 0};
    EXPECT_NEAR(cs().imgBow->position().x, tip.x, 1e-3f);

    g.numEnemyKilled = 2;  // the last kill
    cs().updateProcess();
    fill();
    EXPECT_EQ(img.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ProgressBar, ALevelNumberPastTheDataMeasuresAgainstTheLevelBeingPlayed) {
    GameController& g = start(7);  // plays the last level, of three segments
    ASSERT_EQ(g.level.arrRamps.size(), 3u);
    g.numEnemyKilled = 1;
    cs().updateProcess();
    fill();
    EXPECT_FLOAT_EQ(bar(), 1.0f / 3);
}

// ---- looks ----

// The colour of the screen at a canvas position.
engine::Color pixelAt(PlayScene& p, engine::Vec2 canvasPos) {
    SDL_Surface* surface = p.rt.system<engine::Graphics>().offscreen();
    const auto* canvas = p.cs().gameObject().getComponent<engine::Canvas>();
    const engine::Vec2 px = canvas->canvasToPixels().transformPoint(canvasPos);
    const auto* d = static_cast<const uint8_t*>(surface->pixels) +
                    static_cast<int>(px.y) * surface->pitch + static_cast<int>(px.x) * 4;
    return {static_cast<float>(d[0]) / 255, static_cast<float>(d[1]) / 255,
            static_cast<float>(d[2]) / 255, 1};
}

void shot(PlayScene& p, const char* name) {
    if (const char* dir = std::getenv("ARCHER_SHOTS")) {
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_EQ(IMG_SavePNG(p.rt.system<engine::Graphics>().offscreen(), path.c_str()), 0)
            << IMG_GetError();
    }
}

TEST(FeedbackLook, NumbersBarsHeadShotAndPopupsDrawWhereTheyShould) {
    PlayScene p(360, 640);
    p.load();
    p.frame();
    CanvasScript& cs = p.cs();
    cs.clickStartGame();
    p.frames(40);
    cs.showEffectTextTakeHP({2.2f, 1.5f, 0}, 0.4f, 30);
    cs.showEffectTextTakeHPPlayer({-2.2f, -2, 0}, 0.7f, 38);
    cs.showHeadShotEffect({1.5f, 2.5f});
    cs.showToast("Not enough coins!");
    cs.showTextBoss();
    p.frames(12);
    shot(p, "feedback.png");
    // The player's number is red, over the player's bar.
    const engine::Vec3 n = cs.worldToCanvas({-2.2f, -2, 0}) + engine::Vec3{0, 120, 0};
    bool red = false;
    for (float dy = 4; dy <= 60 && !red; dy += 4) {
        for (float dx = -30; dx <= 30 && !red; dx += 2) {
            const engine::Color c = pixelAt(p, {n.x + dx, n.y + dy});
            red = c.r > 0.8f && c.g < 0.45f && c.b < 0.45f;
        }
    }
    EXPECT_TRUE(red);

    cs.showToastCoin(150);
    cs.showMessageBox();
    p.frames(20);
    shot(p, "popups.png");
    // The message box's card is drawn over everything in the middle of the screen.
    const engine::Color card = pixelAt(p, {-200, 130});
    EXPECT_GT(card.r, 0.9f);
    EXPECT_GT(card.b, 0.9f);
}

}  // namespace
