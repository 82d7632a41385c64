// The loading screen: the percentage and the marker over about two seconds, the switch to
// the play scene, and the backdrop's canvas and offset.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/Game.h"
#include "content/LoadingScene.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/SoundManager.h"
#include "ui/PlaySceneFixture.h"
#include "world/BG.h"
#include "world/PreLoading.h"

namespace {

engine::RuntimeConfig screen(int w, int h, uint64_t seed = 0x5eed) {
    engine::RuntimeConfig c = game::runtimeConfig();
    c.screenWidth = w;
    c.screenHeight = h;
    c.seed = seed;
    return c;
}

struct LoadingRun {
    explicit LoadingRun(engine::RuntimeConfig config = screen(360, 640)) : rt(config) {
        rt.registerScene("Loading", content::buildLoadingScene);
        rt.registerScene("GamePlay", [](engine::Scene& s) { s.createObject("PlayRoot"); });
        rt.loadSceneNow("Loading");
        pre = rt.activeScene().find("PreLoading")->getComponent<PreLoading>();
    }
    [[nodiscard]] std::string label() const { return pre->textPercen->text(); }
    [[nodiscard]] bool switched() { return rt.activeScene().name() == "GamePlay"; }

    engine::Runtime rt{game::runtimeConfig()};
    PreLoading* pre = nullptr;
};

// The number of a label such as "45%"; -1 when it is not one.
int percentOf(const std::string& s) {
    if (s.size() < 2 || s.back() != '%') return -1;
    return std::stoi(s.substr(0, s.size() - 1));
}

TEST(PreLoadingTest, CountsUpBelowOneHundredForTwoSecondsThenSwitchesToThePlayScene) {
    LoadingRun run;
    std::vector<std::string> labels;
    int frames = 0;
    while (!run.switched() && frames < 400) {
        run.rt.frame(1.0f / 60.0f);
        ++frames;
        labels.push_back(run.label());
    }
    ASSERT_TRUE(run.switched());
    // About two seconds at 60 frames a second, plus the frames around the load.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 126);

    int last = 0;
    size_t first100 = labels.size();
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i] == "100%") {
            first100 = i;
            break;
        }
        const int p = percentOf(labels[i]);
        ASSERT_GE(p, 0) << labels[i];
        EXPECT_LE(p, 99) << "frame " << i;
        EXPECT_GE(p, last) << "frame " << i;
        last = p;
    }
    ASSERT_LT(first100, labels.size());
    EXPECT_GT(last, 90);  // it nearly got there before the jump

    // The loading screen stays alive but hidden; the sound player lives on with it.
    engine::GameObject* kept = run.rt.persistentScene().find("PreLoading");
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->find("Canvas")->activeSelf());
    ASSERT_NE(SoundManager::instance, nullptr);
    EXPECT_EQ(&SoundManager::instance->gameObject().scene(), &run.rt.persistentScene());

    // Reloads of the play scene go straight to it.
    const int64_t loads = run.rt.sceneLoadCount();
    run.rt.loadScene("GamePlay");
    run.rt.frame(1.0f / 60.0f);
    run.rt.frame(1.0f / 60.0f);
    EXPECT_EQ(run.rt.sceneLoadCount(), loads + 1);
    EXPECT_TRUE(run.switched());
    EXPECT_FALSE(kept->find("Canvas")->activeSelf());
}

TEST(PreLoadingTest, MarkerSlidesFromTheStartToTheEndOfTheTrack) {
    LoadingRun run;
    const float x1 = run.pre->p1->position().x;
    const float x2 = run.pre->p2->position().x;
    ASSERT_LT(x1, x2);
    float lastX = x1;
    for (int i = 0; i < 60; ++i) run.rt.frame(1.0f / 60.0f);
    const float half = run.pre->trPercent->position().x;
    EXPECT_GT(half, x1 + (x2 - x1) * 0.4f);
    EXPECT_LT(half, x1 + (x2 - x1) * 0.6f);
    while (!run.switched()) {
        run.rt.frame(1.0f / 60.0f);
        const float x = run.pre->trPercent->position().x;
        EXPECT_GE(x, lastX);
        EXPECT_LE(x, x2 + 1e-3f);
        lastX = x;
    }
    EXPECT_NEAR(lastX, x2, (x2 - x1) * 0.02f);
}

TEST(PreLoadingTest, ALoadThatIsDoneEarlyJumpsToOneHundred) {
    LoadingRun run;
    for (int i = 0; i < 10; ++i) run.rt.frame(1.0f / 60.0f);
    const int before = percentOf(run.label());
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 60);
    ASSERT_NE(run.pre->loadOperation(), nullptr);

    // Something lets the play scene in early: it is done at the end of this frame.
    run.pre->loadOperation()->allowSceneActivation = true;
    run.rt.frame(1.0f / 60.0f);
    ASSERT_TRUE(run.pre->loadOperation()->isDone());
    run.rt.frame(1.0f / 60.0f);
    EXPECT_EQ(run.label(), "100%");
}

TEST(PreLoadingTest, CanvasesScaleByScreenHeightOver1280) {
    struct Case {
        int w, h;
        float scale;
    };
    for (const Case& c :
         {Case{720, 1280, 1.0f}, Case{1080, 1920, 1.5f}, Case{1080, 2340, 2340.0f / 1280}}) {
        LoadingRun run(screen(c.w, c.h));
        EXPECT_FLOAT_EQ(run.pre->canvas->scaleFactor(), c.scale) << c.h;
        run.rt.frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(run.pre->canvas->scaleFactor(), c.scale) << c.h;
    }

    // The backdrop sets the scale of the canvas it sits on, whatever that canvas had.
    engine::Runtime rt(screen(1080, 1920));
    engine::GameObject& canvasObj = rt.activeScene().createObject("Canvas");
    auto& canvas = canvasObj.addComponent<engine::Canvas>();
    canvas.referenceHeight = 960;
    rt.activeScene().createObject("BG", &canvasObj).addComponent<BG>();
    rt.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.5f);
}

TEST(PreLoadingTest, BackdropStartsAtAWholeOffsetFromMinus1024To1023) {
    bool sawLeft = false;
    bool sawRight = false;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Runtime rt(screen(720, 1280, seed));
        engine::GameObject& canvasObj = rt.activeScene().createObject("Canvas");
        canvasObj.addComponent<engine::Canvas>();
        engine::GameObject& bg = rt.activeScene().createObject("BG", &canvasObj);
        engine::uiRect(bg).sizeDelta = {2800, 1280};
        bg.addComponent<BG>();
        rt.frame(1.0f / 60.0f);
        const engine::Vec2 at = engine::uiRect(bg).anchoredPosition();
        EXPECT_EQ(at.y, 0);
        EXPECT_EQ(at.x, static_cast<float>(static_cast<int>(at.x))) << at.x;
        EXPECT_GE(at.x, -1024);
        EXPECT_LE(at.x, 1023);
        sawLeft = sawLeft || at.x < 0;
        sawRight = sawRight || at.x > 0;
    }
    EXPECT_TRUE(sawLeft && sawRight);
}

TEST(PreLoadingTest, TheAppStartsInTheLoadingSceneAndArrivesOnTheHomeScreen) {
    playtest::PlayScene play;  // registers "GamePlay"
    play.rt.registerScene("Loading", content::buildLoadingScene);
    play.rt.loadSceneNow("Loading");
    SoundManager* sound = SoundManager::instance;
    ASSERT_NE(sound, nullptr);
    int frames = 0;
    while (play.rt.activeScene().name() != "GamePlay" && frames < 300) {
        play.frame();
        ++frames;
    }
    ASSERT_EQ(play.rt.activeScene().name(), "GamePlay");
    play.frame();
    // One sound player for the whole run: the play scene finds the loading scene's.
    EXPECT_EQ(SoundManager::instance, sound);
    EXPECT_TRUE(sound->musicChannel()->isPlaying());
    EXPECT_TRUE(play.onHomeScreen());
    // The loading screen lives on, hidden under the play scene.
    engine::GameObject* kept = play.rt.persistentScene().find("PreLoading");
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->find("Canvas")->activeInHierarchy());
}

// With ARCHER_SHOTS set to a folder, writes the loading screen there to look at.
TEST(PreLoadingTest, LoadingScreenDrawsTheTitleAndTheTrack) {
    LoadingRun run(screen(1080, 1920));
    for (int i = 0; i < 24; ++i) run.rt.frame(0.05f);  // 1.2 s: the marker is past halfway
    SDL_Surface* s = run.rt.system<engine::Graphics>().offscreen();
    ASSERT_NE(s, nullptr);
    if (const char* dir = std::getenv("ARCHER_SHOTS")) {
        const std::string path = std::string(dir) + "/loading.png";
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    }
    // The gold fill reaches the sliding arrow: sample the track just behind the marker.
    const auto* canvas = run.pre->canvas;
    const engine::Vec2 behind = run.pre->trPercent->position().xy() + engine::Vec2{-150, 0};
    const engine::Vec2 px = canvas->canvasToPixels().transformPoint(behind);
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<int>(px.y) * s->pitch +
                      static_cast<int>(px.x) * 4;
    EXPECT_GT(row[0], 200);  // gold: strong red and green, little blue
    EXPECT_GT(row[1], 150);
    EXPECT_LT(row[2], 120);
}

}  // namespace
