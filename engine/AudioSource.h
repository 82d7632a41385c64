#pragma once
// An audio channel on a scene object: its own clip (played, looped, stopped) and any
// number of one-shots fired on top of it. The volume applies at once to everything the
// source is playing. Without a sound device the source behaves the same, silently.

#include <memory>
#include <span>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    ~AudioSource() override;

    [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source's own sound (one-shots play on).
    void setClip(std::shared_ptr<AudioClip> clip);

    // 0..1 (clamped); applies live to the own sound and the one-shots still playing.
    [[nodiscard]] float volume() const { return volume_; }
    void setVolume(float volume);

    // Read by play(): set it before playing.
    [[nodiscard]] bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    // Plays the clip from its start (restarting it if it plays). Warns when there is no
    // clip or the source is hidden or disabled.
    void play();
    // Stops the source's own sound. One-shots still sounding play to their end.
    void stop();
    // Stops the own sound and every one-shot.
    void stopAll();
    // The source's own clip is sounding (a loop until stopped).
    [[nodiscard]] bool isPlaying() const;

    // Plays `clip` once on top of whatever the source plays, at volume × volumeScale.
    // Several overlap. Null is a warning.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    // One-shots of this source still sounding.
    [[nodiscard]] int oneShotsPlaying() const;

    // What the source has started: its own sound, and one-shots (some may have ended).
    [[nodiscard]] const AudioVoice& voice() const { return main_; }
    [[nodiscard]] std::span<const AudioVoice> oneShots() const { return oneShots_; }

    void onDisable() override;
    void onDestroy() override;

  private:
    Audio& audio();
    void pruneOneShots();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    Audio* audio_ = nullptr;  // the runtime's, which outlives every scene object
    AudioVoice main_;
    std::vector<AudioVoice> oneShots_;
};

}  // namespace engine
