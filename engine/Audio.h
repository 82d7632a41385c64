#pragma once
// The sound device and the clip cache. Created on first use (an AudioSource asks for it);
// it opens the mixer once, unless the run is headless, SDL_AUDIODRIVER is "dummy" or no
// device opens, in which case it runs silently: every source still tracks what it plays,
// for how long and how loud, and one log line says sound is off.
//
// Each sound that plays (a source's own clip, or one of its one-shots) is a voice on a
// mixer channel of its own, so any number of one-shots overlap on one source. Channels are
// handed out here and the pool grows when all are busy; a clip may cap its own voices.
//
// The master mix never clips: the channels are summed 12 dB down, far from the 16-bit
// limit however many sound together, and brought back up by a peak limiter that holds the
// output under -1 dB of full scale (instant attack, a short release), so a quiet mix comes
// out as loud as before and a pile-up of voices is turned down instead of squared off.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/EngineSystem.h"

namespace engine {

// One sound playing (or done). Valid once started; `channel` is -1 when silent.
struct AudioVoice {
    int channel = -1;
    uint64_t ticket = 0;  // 0 = no voice
    double start = 0;     // real seconds at the start
    double length = 0;    // seconds of one pass
    bool loop = false;
    float volumeScale = 1;  // a one-shot's share of its source's volume
    float volume = 1;       // as last applied, 0..1
    [[nodiscard]] bool valid() const { return ticket != 0; }
};

class Audio : public EngineSystem {
  public:
    explicit Audio(Runtime& runtime);
    ~Audio() override;

    // True when sound really comes out.
    [[nodiscard]] bool hasDevice() const { return device_; }

    // Loads a WAV once and caches it under `path`. A relative path that does not exist as
    // given is looked up in the asset folder (RuntimeConfig::assetDir). Null, and one
    // warning per path, when the file cannot be loaded.
    std::shared_ptr<AudioClip> loadClip(const std::string& path);
    // A loaded clip by its name ("coin"), or null.
    [[nodiscard]] std::shared_ptr<AudioClip> findClip(std::string_view name) const;

    // Mixer channels allocated so far (0 when silent).
    [[nodiscard]] int channelCount() const { return static_cast<int>(tickets_.size()); }
    // Most channels the pool grows to; a sound beyond that is dropped with a warning.
    static constexpr int kMaxChannels = 128;

    // ---- voices (used by AudioSource) ----
    // Starts `clip` at `volume` (0..1). Returns an invalid voice when no channel is free.
    AudioVoice startVoice(const AudioClip& clip, bool loop, float volume, float volumeScale);
    [[nodiscard]] bool isPlaying(const AudioVoice& voice) const;
    void setVolume(AudioVoice& voice, float volume);
    // The volume the voice plays at: the mixer's own setting when there is a device.
    [[nodiscard]] float volumeOf(const AudioVoice& voice) const;
    // Stops the voice (if still its channel's) and clears it.
    void stop(AudioVoice& voice);

    // The master limiter's figures: the headroom the channels are mixed with (their sum is
    // scaled by it), the gain that undoes it, the ceiling of the output (a share of full
    // scale) and the seconds the limiter takes to let a turned-down mix back up.
    static constexpr float kMixHeadroom = 0.25f;
    static constexpr float kMakeup = 1 / kMixHeadroom;
    static constexpr float kCeiling = 0.89f;
    static constexpr float kReleaseSeconds = 0.08f;
    // Whether the master limiter is in the output (a device of 16-bit samples).
    [[nodiscard]] bool limiting() const { return limiter_.on; }

  private:
    struct Limiter {
        bool on = false;
        int channels = 2;
        float gain = 1;
        float release = 0;  // share of the gap to unity closed per sample frame
    };
    static void limit(void* limiter, uint8_t* stream, int bytes);
    [[nodiscard]] bool owns(const AudioVoice& voice) const;
    int freeChannel();
    // The channel that a new voice of `clip` takes from an older one of the same clip when
    // the clip's voices are all sounding, or -1.
    int channelToReuse(const AudioClip& clip);

    bool device_ = false;
    bool subsystemStarted_ = false;
    bool warnedFull_ = false;
    uint64_t nextTicket_ = 1;
    std::vector<uint64_t> tickets_;         // per mixer channel: the voice on it, 0 = none
    std::vector<const AudioClip*> clipOn_;  // per mixer channel: the clip it was given
    Limiter limiter_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;  // by path; null = failed
};

}  // namespace engine
