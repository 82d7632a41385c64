#pragma once
// Plays every sound of the game through two channels, effects and music, by the name of
// the event. One instance lives for the whole run of the app.

#include <memory>

#include "engine/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundManager : public engine::Component {
public:
    static inline SoundManager* instance = nullptr;

    std::shared_ptr<engine::AudioClip> bowRelease;
    std::shared_ptr<engine::AudioClip> archerShoot;
    std::shared_ptr<engine::AudioClip> clip;
    std::shared_ptr<engine::AudioClip> tick;
    std::shared_ptr<engine::AudioClip> fire;
    std::shared_ptr<engine::AudioClip> shield;
    std::shared_ptr<engine::AudioClip> powerUp;
    std::shared_ptr<engine::AudioClip> run;
    std::shared_ptr<engine::AudioClip> jump;
    std::shared_ptr<engine::AudioClip> h1;
    std::shared_ptr<engine::AudioClip> h2;
    std::shared_ptr<engine::AudioClip> coin;
    std::shared_ptr<engine::AudioClip> headshot;
    std::shared_ptr<engine::AudioClip> reward;
    std::shared_ptr<engine::AudioClip> thunder;
    std::shared_ptr<engine::AudioClip> win;
    std::shared_ptr<engine::AudioClip> loser;
    bool startGame = true;

    void setMusicVolume(float value);
    void setSoundVolume(float value);
    void playSoundEffect(const std::shared_ptr<engine::AudioClip>& clip);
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

    [[nodiscard]] engine::AudioSource* effectsChannel() const { return audioSound; }
    [[nodiscard]] engine::AudioSource* musicChannel() const { return audioMusic; }

    void onCreate() override;
    void onDestroy() override;

private:
    engine::AudioSource* audioSound = nullptr;
    engine::AudioSource* audioMusic = nullptr;
};
