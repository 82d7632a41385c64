/*
 * Plays one main clip and overlapping one-shots by holding voices that the shared Audio system
 * hands out. The system is looked up on first need and then kept, so code that may run earlier
 * tests the pointer first. Each one-shot keeps its own scale, which lets a later volume change be
 * applied to it again.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

AudioSource::~AudioSource() {
    // Testing the pointer keeps a source that never used sound from looking up the system during
    // teardown.
    if (audio_) stopAll();
}

Audio& AudioSource::audio() {
    if (!audio_) audio_ = &runtime().system<Audio>();
    return *audio_;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again returns early, so a sound in progress isn't cut.
    if (clip == clip_) return;
    if (main_.valid()) audio().stop(main_);
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
    if (!audio_) return;
    if (main_.valid()) audio_->setVolume(main_, volume_);
    for (AudioVoice& v : oneShots_) audio_->setVolume(v, volume_ * v.volumeScale);
}

void AudioSource::play() {
    if (!clip_) {
        LOG_WARN("%s: play() with no clip", gameObject().path().c_str());
        return;
    }
    if (!isActiveAndEnabled()) {
        LOG_WARN("%s: play() on a hidden or disabled sound source", gameObject().path().c_str());
        return;
    }
    Audio& a = audio();
    // The old voice must stop before main_ is overwritten, or it would play on with no handle left
    // to stop it.
    if (main_.valid()) a.stop(main_);
    main_ = a.startVoice(*clip_, loop_, volume_, 1);
}

void AudioSource::stop() {
    if (main_.valid()) audio().stop(main_);
}

void AudioSource::stopAll() {
    stop();
    for (AudioVoice& v : oneShots_) audio().stop(v);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return audio_ && audio_->isPlaying(main_);
}

void AudioSource::pruneOneShots() {
    // Uses audio_ unchecked, so audio() must have run first, as it has in playOneShot().
    std::erase_if(oneShots_, [this](const AudioVoice& v) { return !audio_->isPlaying(v); });
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        LOG_WARN("%s: playOneShot() with no clip", gameObject().path().c_str());
        return;
    }
    if (!isActiveAndEnabled()) {
        LOG_WARN("%s: playOneShot() on a hidden or disabled sound source",
                 gameObject().path().c_str());
        return;
    }
    Audio& a = audio();
    // Ended one-shots are dropped before each new one, which keeps the list from growing with
    // every sound fired.
    pruneOneShots();
    // A negative or NaN scale becomes 0; there is no upper limit here.
    const float scale = volumeScale > 0 ? volumeScale : 0.0f;
    AudioVoice v = a.startVoice(*clip, false, volume_ * scale, scale);
    if (v.valid()) oneShots_.push_back(v);
}

int AudioSource::oneShotsPlaying() const {
    if (!audio_) return 0;
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(),
                      [this](const AudioVoice& v) { return audio_->isPlaying(v); }));
}

void AudioSource::onDisable() {
    if (audio_) stopAll();
}

void AudioSource::onDestroy() {
    if (audio_) stopAll();
}

}  // namespace engine
