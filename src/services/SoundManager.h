#pragma once
// Plays every sound of the game through two channels, effects and music, by the name of
// the event. One instance lives for the whole run of the app.

#include <memory>

#include "engine/Component.h"
#include "services/SoundClips.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundManager : public engine::Component {
  public:
    static inline SoundManager* instance = nullptr;

    // bowRelease, archerShoot, clip, tick, fire, shield, powerUp, run, jump, h1, h2, coin,
    // headshot, reward, thunder, win, loser, hitWood, hitMetal, click: the carried clips of the
    // table in SoundClips.h.
    ARCHER_SOUND_FIELDS(std::shared_ptr<engine::AudioClip>)
    bool startGame = true;

    void setMusicVolume(float value);
    void setSoundVolume(float value);
    void playSoundEffect(const std::shared_ptr<engine::AudioClip>& clip);
    // The field of `sound`'s clip; null for a clip the sound player does not carry.
    [[nodiscard]] std::shared_ptr<engine::AudioClip>* clipOf(Sound sound);
    // playSoundEffect with `sound`'s clip (nothing for a clip not carried).
    void play(Sound sound);
    void playBowRelease();
    void playArcherShoot();
    void playClip();
    void playH1();
    void playH2();
    void playCoin();
    void playJump();
    void playRun();
    void stopRunSoundEff();
    void playHeadShot();
    void playShield();
    void playPUp();
    void playReward();
    void playTick();
    void playFirer();
    void playThunder();
    void playWin();
    void playLose();
    void playBGMusic();
    // A button pressed; an arrow striking wood (a ramp, a wooden bar) or metal (a shield,
    // a blade).
    void playClick();
    void playHitWood();
    void playHitMetal();

    [[nodiscard]] engine::AudioSource* effectsChannel() const { return audioSound; }
    [[nodiscard]] engine::AudioSource* musicChannel() const { return audioMusic; }

    void onCreate() override;
    void onDestroy() override;

  private:
    engine::AudioSource* audioSound = nullptr;
    engine::AudioSource* audioMusic = nullptr;
};
