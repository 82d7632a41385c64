/*
 * Routes sounds to two AudioSource channels: effects are fired on the first and the background
 * track runs on the second. The named play methods pass a Sound to play(), which finds the clip's
 * field through clipOf() and hands it to playSoundEffect(). A channel or clip that is absent makes
 * the call silent. onCreate() has to run first, since it finds the channels, sets their stored
 * volumes and publishes `instance`.
 */
#include "services/SoundManager.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "services/Progress.h"

void SoundManager::onCreate() {
    instance = this;
    // The order of the AudioSource components on the object decides their roles: the first carries
    // effects, the second music.
    const auto channels = gameObject().getComponents<engine::AudioSource>();
    audioSound = channels.size() > 0 ? channels[0] : nullptr;
    audioMusic = channels.size() > 1 ? channels[1] : nullptr;
    setSoundVolume(Progress::read(runtime().store(), Progress::sound));
    setMusicVolume(Progress::read(runtime().store(), Progress::music));
    startGame = true;
}

void SoundManager::onDestroy() {
    // A newer manager may already have taken over `instance`, so only the current holder clears
    // it.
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

// Each carried row of the clip table becomes a case: bowRelease yields "case Sound::bowRelease :
// return &bowRelease;". The music row, carried 0, expands to nothing and reaches the default.
std::shared_ptr<engine::AudioClip>* SoundManager::clipOf(Sound sound) {
    switch (sound) {
#define ARCHER_SOUND_CASE(A, name, use, carried) \
    ARCHER_SOUND_IF_##carried(case Sound::name : return &name;)
        ARCHER_SOUND_CLIPS(ARCHER_SOUND_CASE, )
#undef ARCHER_SOUND_CASE
        default:
            return nullptr;
    }
}

void SoundManager::play(Sound sound) {
    if (const auto* c = clipOf(sound)) playSoundEffect(*c);
}

void SoundManager::playBowRelease() {
    play(Sound::bowRelease);
}
void SoundManager::playArcherShoot() {
    play(Sound::archerShoot);
}
void SoundManager::playClip() {
    play(Sound::clip);
}
void SoundManager::playH1() {
    play(Sound::h1);
}
void SoundManager::playH2() {
    play(Sound::h2);
}
void SoundManager::playCoin() {
    play(Sound::coin);
}
void SoundManager::playJump() {
    play(Sound::jump);
}
void SoundManager::playHeadShot() {
    play(Sound::headshot);
}
void SoundManager::playShield() {
    play(Sound::shield);
}
void SoundManager::playPUp() {
    play(Sound::powerUp);
}
void SoundManager::playReward() {
    play(Sound::reward);
}
void SoundManager::playTick() {
    play(Sound::tick);
}
void SoundManager::playFirer() {
    play(Sound::fire);
}
void SoundManager::playThunder() {
    play(Sound::thunder);
}

void SoundManager::playClick() {
    play(Sound::click);
}
void SoundManager::playHitWood() {
    play(Sound::hitWood);
}
void SoundManager::playHitMetal() {
    play(Sound::hitMetal);
}

// The feet loop as the channel's own clip, not as a one-shot, so they sound until
// stopRunSoundEff() ends them.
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
    play(Sound::win);
}

void SoundManager::playLose() {
    if (audioMusic) audioMusic->stop();
    play(Sound::loser);
}

void SoundManager::playBGMusic() {
    if (audioMusic) audioMusic->play();
}
