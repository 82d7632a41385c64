#include <gtest/gtest.h>

#include "content/Game.h"
#include "content/SoundPlayer.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "services/Progress.h"
#include "services/SoundManager.h"

namespace {

struct SoundManagerTest : ::testing::Test {
    engine::Runtime rt{game::runtimeConfig()};
};

TEST_F(SoundManagerTest, FreshInstallPlaysBothChannelsAtHalfVolumeAndStoredVolumesApply) {
    SoundManager& sm = content::ensureSoundPlayer(rt);
    EXPECT_FLOAT_EQ(sm.effectsChannel()->volume(), 0.5f);
    EXPECT_FLOAT_EQ(sm.musicChannel()->volume(), 0.5f);
    EXPECT_TRUE(sm.startGame);
    EXPECT_NE(sm.coin, nullptr);  // every clip is loaded from the shipped files
    EXPECT_NE(sm.loser, nullptr);
    EXPECT_TRUE(sm.musicChannel()->loop());

    engine::Runtime other{game::runtimeConfig()};
    Progress::write(other.store(), Progress::music, 0.2f);
    Progress::write(other.store(), Progress::sound, 0.9f);
    SoundManager& sm2 = content::ensureSoundPlayer(other);
    EXPECT_FLOAT_EQ(sm2.musicChannel()->volume(), 0.2f);
    EXPECT_FLOAT_EQ(sm2.effectsChannel()->volume(), 0.9f);
}

TEST_F(SoundManagerTest, TwoEffectsInOneFrameBothSoundAndWinSilencesTheMusic) {
    SoundManager& sm = content::ensureSoundPlayer(rt);
    sm.playBGMusic();
    EXPECT_TRUE(sm.musicChannel()->isPlaying());
    sm.playCoin();
    sm.playH1();
    EXPECT_EQ(sm.effectsChannel()->oneShotsPlaying(), 2);
    sm.playWin();
    EXPECT_FALSE(sm.musicChannel()->isPlaying());
    EXPECT_EQ(sm.effectsChannel()->oneShotsPlaying(), 3);
}

TEST_F(SoundManagerTest, RunLoopsOnTheEffectsChannelUntilStopped) {
    SoundManager& sm = content::ensureSoundPlayer(rt);
    sm.playRun();
    EXPECT_TRUE(sm.effectsChannel()->isPlaying());
    EXPECT_TRUE(sm.effectsChannel()->loop());
    for (int i = 0; i < 200; ++i) rt.frame(0.02f);  // 4 s, past the clip's length
    EXPECT_TRUE(sm.effectsChannel()->isPlaying());
    sm.stopRunSoundEff();
    EXPECT_FALSE(sm.effectsChannel()->isPlaying());
    EXPECT_FALSE(sm.effectsChannel()->loop());
}

TEST_F(SoundManagerTest, OneSoundPlayerSurvivesPlaySceneReloads) {
    rt.registerScene("GamePlay", [](engine::Scene& s) {
        content::ensureSoundPlayer(s.runtime());
        s.createObject("world");
    });
    rt.loadSceneNow("GamePlay");
    SoundManager* first = SoundManager::instance;
    first->startGame = false;
    rt.loadSceneNow("GamePlay");
    rt.frame(0.016f);
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_FALSE(SoundManager::instance->startGame);
    EXPECT_EQ(rt.persistentScene().roots().size(), 1u);
}

}  // namespace
