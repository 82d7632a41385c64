#include "services/SoundManager.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "services/Progress.h"

void SoundManager::onCreate() {
    instance = this;
    const auto channels = gameObject().getComponents<engine::AudioSource>();
    audioSound = channels.size() > 0 ? channels[0] : nullptr;
    audioMusic = channels.size() > 1 ? channels[1] : nullptr;
    setSoundVolume(Progress::read(runtime().store(), Progress::sound));
    setMusicVolume(Progress::read(runtime().store(), Progress::music));
    startGame = true;
}

void SoundManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::setMusicVolume(float value) {
    if (audioMusic) audioMusic->setVolume(value);
}

void SoundManager::setSoundVolume(float value) {
    if (audioSound) audioSound->setVolume(value);
}

void SoundManager::playSoundEffect(const std::shared_ptr<engine::AudioClip>& effect) {
    if (audioSound && effect) audioSound->playOneShot(effect);
}

void SoundManager::playBowRelease() { playSoundEffect(bowRelease); }
void SoundManager::playArcherShoot() { playSoundEffect(archerShoot); }
void SoundManager::playClip() { playSoundEffect(clip); }
void SoundManager::playH1() { playSoundEffect(h1); }
void SoundManager::playH2() { playSoundEffect(h2); }
void SoundManager::playCoin() { playSoundEffect(coin); }
void SoundManager::playJump() { playSoundEffect(jump); }
void SoundManager::playHeadShot() { playSoundEffect(headshot); }
void SoundManager::playShield() { playSoundEffect(shield); }
void SoundManager::playPUp() { playSoundEffect(powerUp); }
void SoundManager::playReward() { playSoundEffect(reward); }
void SoundManager::playTick() { playSoundEffect(tick); }
void SoundManager::playFirer() { playSoundEffect(fire); }
void SoundManager::playThunder() { playSoundEffect(thunder); }

void SoundManager::playRun() {
    if (!audioSound) return;
    audioSound->setLoop(true);
    audioSound->setClip(run);
    audioSound->play();
}

void SoundManager::stopRunSoundEff() {
    if (!audioSound) return;
    audioSound->setLoop(false);
    audioSound->stop();
}

void SoundManager::playWin() {
    if (audioMusic) audioMusic->stop();
    playSoundEffect(win);
}

void SoundManager::playLose() {
    if (audioMusic) audioMusic->stop();
    playSoundEffect(loser);
}

void SoundManager::playBGMusic() {
    if (audioMusic) audioMusic->play();
}
