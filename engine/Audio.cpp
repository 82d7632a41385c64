/*
 * Plays sound clips through SDL_mixer; with no device, voices are only timed against the runtime's
 * clock. Clips are cached by path. Starting a voice picks a channel and stamps it with a new
 * ticket, and later calls touch that channel only while the stamp still matches, so an old voice
 * cannot disturb the sound that took its place. The summed mix then passes through a limiter on
 * the audio thread.
 */
#include "engine/Audio.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/AlsaMessages.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 16;

float clampVolume(float volume) {
    return volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}  // NaN: 0

// Maps 0..1 onto the mixer's 0..128: 0.5 gives 64, and 2.0 is clamped first and gives 128.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

bool dummyDriverAsked() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && strcasecmp(driver, "dummy") == 0;
}

// Seconds of audio in `bytes` of samples in the given format.
double secondsOf(uint32_t bytes, int frequency, SDL_AudioFormat format, int channels) {
    // A sample frame holds one sample per channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
    // 44100 Hz last 1 second.
    const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (frequency <= 0 || frameBytes <= 0) return 0;
    return static_cast<double>(bytes) / frameBytes / frequency;
}

// A path that exists as given wins over the asset folder. When neither exists the path comes back
// unchanged, and the load that follows reports the failure.
std::string resolvePath(const std::string& path, const std::string& assetDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(path, ec)) return path;
    if (!assetDir.empty() && fs::path(path).is_relative()) {
        fs::path inAssets = fs::path(assetDir) / path;
        if (fs::exists(inAssets, ec)) return inAssets.string();
    }
    return path;
}

}  // namespace

Audio::Audio(Runtime& runtime) : EngineSystem(runtime) {
    if (runtime.config().headless) {
        LOG_INFO("sound is off: headless run");
        return;
    }
    if (dummyDriverAsked()) {
        LOG_INFO("sound is off: SDL_AUDIODRIVER is dummy");
        return;
    }
    // ALSA's own complaints while SDL looks for a device go to the log's debug lines
    // (--verbose); the one line below says sound is off and why.
    catchAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LOG_WARN("sound is off: no audio device (%s)", SDL_GetError());
        return;
    }
    // Set before the mixer opens, so the destructor shuts the subsystem down even when
    // Mix_OpenAudio fails.
    subsystemStarted_ = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LOG_WARN("sound is off: no audio device (%s)", Mix_GetError());
        return;
    }
    device_ = true;
    // Sized by what the mixer really allocated; ticket 0 marks a channel that no voice holds.
    tickets_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    clipOn_.assign(tickets_.size(), nullptr);
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    // The limiter reads the stream as native 16-bit samples, so it is attached only to that
    // format.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS &&
        channels > 0 && frequency > 0) {
        limiter_.on = true;
        limiter_.channels = channels;
        // The share of the remaining gap closed per sample frame; after kReleaseSeconds of quiet
        // about 63% of it is closed.
        limiter_.release =
            1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(frequency)));
        Mix_MasterVolume(static_cast<int>(std::lround(kMixHeadroom * MIX_MAX_VOLUME)));
        // Installed last, because the audio thread may call limit as soon as it is set, and needs
        // the channel count and release filled in.
        Mix_SetPostMix(&Audio::limit, &limiter_);
    } else {
        LOG_WARN("sound: the mixer's output is not 16-bit; the master limiter is off");
    }
}

// On the audio thread, after the channels are summed: the makeup gain, turned down at once
// wherever it would take a sample frame past the ceiling, and let back up slowly.
void Audio::limit(void* limiter, uint8_t* stream, int bytes) {
    auto& lim = *static_cast<Limiter*>(limiter);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const int count = bytes / static_cast<int>(sizeof(int16_t));
    const int ch = lim.channels;
    constexpr float kFull = 32768.0f;
    for (int i = 0; i + ch <= count; i += ch) {
        float peak = 0;
        for (int c = 0; c < ch; ++c) {
            peak = std::max(peak, std::fabs(static_cast<float>(samples[i + c])) / kFull);
        }
        // One gain serves the whole sample frame, which keeps the balance between channels. If the
        // boosted peak is twice the ceiling, want is 0.5 and the gain drops to it at once; a
        // later, quieter frame moves it only a release-sized part of the way back.
        peak *= kMakeup;
        const float want = peak > kCeiling ? kCeiling / peak : 1.0f;
        lim.gain = want < lim.gain ? want : lim.gain + (want - lim.gain) * lim.release;
        const float g = kMakeup * lim.gain;
        for (int c = 0; c < ch; ++c) {
            const float v = std::clamp(static_cast<float>(samples[i + c]) * g, -32767.0f, 32767.0f);
            samples[i + c] = static_cast<int16_t>(std::lround(v));
        }
    }
}

Audio::~Audio() {
    // The order matters: channels stop first so that none is reading samples when they are
    // released, and the post-mix hook is removed while the limiter it points to still exists.
    if (device_) Mix_HaltChannel(-1);
    if (device_ && limiter_.on) Mix_SetPostMix(nullptr, nullptr);
    // Sources may still hold clips; their samples must go before the device does.
    for (auto& [path, clip] : clips_) {
        if (clip) clip->release();
    }
    if (device_) Mix_CloseAudio();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> Audio::loadClip(const std::string& path) {
    // The key is the path as the caller wrote it, not the resolved file. The entry found may be
    // null, from an earlier failed load.
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;

    const std::string file = resolvePath(path, runtime().config().assetDir);
    const std::string name = std::filesystem::path(path).stem().string();
    std::shared_ptr<AudioClip> clip;
    if (device_) {
        if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
            int frequency = 0, channels = 0;
            uint16_t format = 0;
            // Mix_LoadWAV has converted the samples to the device's format, so the length is
            // worked out from that format and not from the file's own.
            Mix_QuerySpec(&frequency, &format, &channels);
            clip = std::make_shared<AudioClip>(
                name, path, secondsOf(chunk->alen, frequency, format, channels), chunk);
        } else {
            LOG_WARN("cannot load the sound %s: %s", path.c_str(), Mix_GetError());
        }
    } else {
        // No mixer to convert into: read the file only to check it and learn its length.
        SDL_AudioSpec wav{};
        uint8_t* buffer = nullptr;
        uint32_t bytes = 0;
        if (SDL_LoadWAV(file.c_str(), &wav, &buffer, &bytes)) {
            clip = std::make_shared<AudioClip>(
                name, path, secondsOf(bytes, wav.freq, wav.format, wav.channels), nullptr);
            SDL_FreeWAV(buffer);
        } else {
            LOG_WARN("cannot load the sound %s: %s", path.c_str(), SDL_GetError());
        }
    }
    clips_.emplace(path, clip);  // a failure is remembered too, so it warns once
    return clip;
}

// The name is the file name without folder or extension. If two clips share it, the first in the
// map's order is returned; failed loads are skipped.
std::shared_ptr<AudioClip> Audio::findClip(std::string_view name) const {
    for (const auto& [path, clip] : clips_) {
        if (clip && clip->name() == name) return clip;
    }
    return nullptr;
}

// Finds a channel without reserving it; startVoice stamps it once the sound plays. A finished
// sound keeps its old ticket, so Mix_Playing is asked as well.
int Audio::freeChannel() {
    for (size_t ch = 0; ch < tickets_.size(); ++ch) {
        if (tickets_[ch] == 0 || !Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    }
    const int have = channelCount();
    if (have >= kMaxChannels) return -1;
    // Doubles the channels up to kMaxChannels, for instance 16 to 32. The old ones are numbered 0
    // to have - 1, so the first new one is have.
    const int want = std::min(std::max(have * 2, kFirstChannels), kMaxChannels);
    const int got = Mix_AllocateChannels(want);
    if (got <= have) return -1;
    tickets_.resize(static_cast<size_t>(got), 0);
    clipOn_.resize(tickets_.size(), nullptr);
    return have;
}

// Enforces the clip's own voice limit, where 0 or less means no limit. Tickets only grow, so the
// smallest is the oldest: with a limit of 2 and tickets 5 and 9 sounding, a third start halts 5
// and hands over its channel. Below the limit it returns -1 and stops nothing.
int Audio::channelToReuse(const AudioClip& clip) {
    if (clip.maxVoices() <= 0) return -1;
    int sounding = 0;
    int oldest = -1;
    for (size_t ch = 0; ch < tickets_.size(); ++ch) {
        if (tickets_[ch] == 0 || clipOn_[ch] != &clip || !Mix_Playing(static_cast<int>(ch))) {
            continue;
        }
        ++sounding;
        if (oldest < 0 || tickets_[ch] < tickets_[static_cast<size_t>(oldest)]) {
            oldest = static_cast<int>(ch);
        }
    }
    if (sounding < clip.maxVoices() || oldest < 0) return -1;
    Mix_HaltChannel(oldest);
    tickets_[static_cast<size_t>(oldest)] = 0;
    return oldest;
}

AudioVoice Audio::startVoice(const AudioClip& clip, bool loop, float volume, float volumeScale) {
    AudioVoice voice;
    voice.start = runtime().time().realtime();
    voice.length = clip.length();
    voice.loop = loop;
    // Only stored in the voice; the channel is set from volume alone.
    voice.volumeScale = volumeScale;
    voice.volume = clampVolume(volume);
    if (device_) {
        if (!clip.chunk()) return {};
        // Asked before freeChannel, so a clip at its limit replaces its own oldest voice even
        // while other channels are free.
        const int reused = channelToReuse(clip);
        const int ch = reused >= 0 ? reused : freeChannel();
        if (ch < 0) {
            if (!warnedFull_)
                LOG_WARN("all %d sound channels are busy; a sound was dropped", kMaxChannels);
            warnedFull_ = true;
            return {};
        }
        // Set before playing, since the channel still has the level of its previous sound.
        Mix_Volume(ch, mixVolume(volume));
        if (Mix_PlayChannel(ch, clip.chunk(), loop ? -1 : 0) < 0) {
            LOG_WARN("cannot play the sound %s: %s", clip.path().c_str(), Mix_GetError());
            return {};
        }
        voice.channel = ch;
        voice.ticket = nextTicket_++;
        tickets_[static_cast<size_t>(ch)] = voice.ticket;
        clipOn_[static_cast<size_t>(ch)] = &clip;
    } else {
        voice.ticket = nextTicket_++;
    }
    return voice;
}

// The ticket tells apart voices that used the same channel at different times; once the channel is
// stamped again or cleared, the older voice fails here.
bool Audio::owns(const AudioVoice& voice) const {
    return voice.channel >= 0 && static_cast<size_t>(voice.channel) < tickets_.size() &&
           tickets_[static_cast<size_t>(voice.channel)] == voice.ticket;
}

bool Audio::isPlaying(const AudioVoice& voice) const {
    if (!voice.valid()) return false;
    if (device_) return owns(voice) && Mix_Playing(voice.channel) != 0;
    // Without a device a one-shot ends by the clock: 2 seconds long and started at 10, it plays
    // until 12. A loop goes on until stopped, unless its length is 0.
    return voice.loop ? voice.length > 0 : runtime().time().realtime() - voice.start < voice.length;
}

void Audio::setVolume(AudioVoice& voice, float volume) {
    voice.volume = clampVolume(volume);
    if (device_ && owns(voice)) Mix_Volume(voice.channel, mixVolume(volume));
}

float Audio::volumeOf(const AudioVoice& voice) const {
    if (!voice.valid()) return 0;
    if (device_ && owns(voice)) {
        // Passing -1 reads the level without changing it. It comes back in steps of 1/128, so a
        // volume set to 0.3 reads as 38/128, about 0.297.
        return static_cast<float>(Mix_Volume(voice.channel, -1)) / MIX_MAX_VOLUME;
    }
    return voice.volume;
}

void Audio::stop(AudioVoice& voice) {
    if (device_ && owns(voice)) {
        Mix_HaltChannel(voice.channel);
        // Clearing the ticket frees the channel and also cuts off any copies of this voice, which
        // no longer match it.
        tickets_[static_cast<size_t>(voice.channel)] = 0;
    }
    voice = {};
}

}  // namespace engine
