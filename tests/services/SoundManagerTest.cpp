/*
 * Checks the sound manager's two channels: one loops the music, the other carries the effects,
 * mostly as one-shots that can overlap. Volumes come from saved progress when the player is
 * created, so a test that wants other volumes writes them to the store first. Clips sit in fields
 * reached through clipOf(), and the parameterised test swaps those fields for null to prove which
 * clip a play method uses. A single player is kept across scene loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Game.h"
#include "content/SoundPlayer.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "services/Progress.h"
#include "services/SoundClips.h"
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

    // A second runtime with its own store, because the volumes have to be saved before the player
    // is created to count at its creation.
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
    // The win sound joins the two effects already sounding instead of cutting them off; only the
    // music stops.
    EXPECT_EQ(sm.effectsChannel()->oneShotsPlaying(), 3);
}

TEST_F(SoundManagerTest, RunLoopsOnTheEffectsChannelUntilStopped) {
    SoundManager& sm = content::ensureSoundPlayer(rt);
    sm.playRun();
    EXPECT_TRUE(sm.effectsChannel()->isPlaying());
    // The running sound plays on the channel itself and not as a one-shot, which is why it can
    // loop and be stopped alone. Stopping it must also clear the loop flag, as checked at the end.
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
    // Used as a mark: a newly made player has startGame true, so finding false after the reload
    // shows that the old one was kept, state included.
    first->startGame = false;
    rt.loadSceneNow("GamePlay");
    rt.frame(0.016f);
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_FALSE(SoundManager::instance->startGame);
    // A duplicate player would appear here as a second root even if `instance` still pointed to
    // the first.
    EXPECT_EQ(rt.persistentScene().roots().size(), 1u);
}

// Each named sound plays its own clip: with every other clip taken away it still sounds,
// and with only its own taken away it is silent.
struct NamedSound {
    const char* name;
    void (SoundManager::*play)();
    Sound sound;
};

class SoundManagerNamed : public ::testing::TestWithParam<NamedSound> {
  protected:
    engine::Runtime rt{game::runtimeConfig()};
};

TEST_P(SoundManagerNamed, PlaysItsOwnClipOnTheEffectsChannel) {
    const NamedSound& c = GetParam();
    SoundManager& sm = content::ensureSoundPlayer(rt);
    ASSERT_NE(sm.clipOf(c.sound), nullptr);
    // A copy of the clip handle, taken before the loop below clears every carried field, this one
    // among them; it is put back afterwards as the only clip left.
    const auto own = *sm.clipOf(c.sound);
    ASSERT_NE(own, nullptr);
    for (const SoundClipInfo& info : kSoundClips) {
        // clipOf() gives null for a sound that has no effect field, such as the music, so the
        // pointer is checked before it is written through.
        if (auto* field = sm.clipOf(info.sound)) *field = nullptr;
    }
    *sm.clipOf(c.sound) = own;
    (sm.*c.play)();
    EXPECT_EQ(sm.effectsChannel()->oneShotsPlaying(), 1);

    // The opposite case needs an untouched set of clips and no one-shots left over, hence another
    // runtime and player.
    engine::Runtime other{game::runtimeConfig()};
    SoundManager& full = content::ensureSoundPlayer(other);
    *full.clipOf(c.sound) = nullptr;
    (full.*c.play)();
    EXPECT_EQ(full.effectsChannel()->oneShotsPlaying(), 0);
}

// Pairs each play method with the sound it must use; a new effect needs a row here to be covered.
// The first string becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundManagerNamed,
    ::testing::Values(NamedSound{"BowRelease", &SoundManager::playBowRelease, Sound::bowRelease},
                      NamedSound{"ArcherShoot", &SoundManager::playArcherShoot, Sound::archerShoot},
                      NamedSound{"Clip", &SoundManager::playClip, Sound::clip},
                      NamedSound{"H1", &SoundManager::playH1, Sound::h1},
                      NamedSound{"H2", &SoundManager::playH2, Sound::h2},
                      NamedSound{"Coin", &SoundManager::playCoin, Sound::coin},
                      NamedSound{"Jump", &SoundManager::playJump, Sound::jump},
                      NamedSound{"HeadShot", &SoundManager::playHeadShot, Sound::headshot},
                      NamedSound{"Shield", &SoundManager::playShield, Sound::shield},
                      NamedSound{"PUp", &SoundManager::playPUp, Sound::powerUp},
                      NamedSound{"Reward", &SoundManager::playReward, Sound::reward},
                      NamedSound{"Tick", &SoundManager::playTick, Sound::tick},
                      NamedSound{"Firer", &SoundManager::playFirer, Sound::fire},
                      NamedSound{"Thunder", &SoundManager::playThunder, Sound::thunder},
                      NamedSound{"Win", &SoundManager::playWin, Sound::win},
                      NamedSound{"Lose", &SoundManager::playLose, Sound::loser}),
    [](const ::testing::TestParamInfo<NamedSound>& p) { return std::string(p.param.name); });

TEST_F(SoundManagerTest, EveryCarriedClipIsLoadedAndTheOthersAreNotCarried) {
    SoundManager& sm = content::ensureSoundPlayer(rt);
    for (const SoundClipInfo& c : kSoundClips) {
        // Two levels of null: a null `field` means the sound is not carried as an effect, while a
        // null `*field` would mean that it is carried but its clip was not loaded.
        auto* field = sm.clipOf(c.sound);
        EXPECT_EQ(field != nullptr, c.carried) << c.name;
        if (field) {
            EXPECT_NE(*field, nullptr) << c.name;
        }
    }
    // clipOf() returns the address of the manager's own field, not of a copy, so writing through
    // it changes what is played. The named-sound test depends on this.
    EXPECT_EQ(sm.clipOf(Sound::h1), &sm.h1);
    EXPECT_EQ(sm.clipOf(Sound::loser), &sm.loser);
    EXPECT_EQ(sm.clipOf(Sound::music), nullptr);
    sm.play(Sound::music);  // not carried as an effect: nothing sounds on the effects channel
    EXPECT_EQ(sm.effectsChannel()->oneShotsPlaying(), 0);
    EXPECT_NE(sm.musicChannel()->clip(), nullptr);  // the music is the music channel's own
}

}  // namespace
