#pragma once
// A sound loaded once from a WAV file and shared by every source that plays it. The Audio
// system loads and caches clips; with no sound device a clip still knows its length, so
// play state can be tracked silently.

#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, std::string path, double lengthSeconds, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // File name without folder and extension ("coin" for "sounds/coin.wav").
    [[nodiscard]] const std::string& name() const { return name_; }
    // The path the clip was loaded from, as it was asked for.
    [[nodiscard]] const std::string& path() const { return path_; }
    // Length of one pass in seconds.
    [[nodiscard]] double length() const { return length_; }
    // The mixer's copy of the samples; null when there is no sound device.
    [[nodiscard]] Mix_Chunk* chunk() const { return chunk_; }
    // Most voices of this clip that sound at once; a new one beyond that cuts the oldest
    // short. 0: any number.
    [[nodiscard]] int maxVoices() const { return maxVoices_; }
    void setMaxVoices(int voices) { maxVoices_ = voices > 0 ? voices : 0; }

  private:
    friend class Audio;
    // Frees the samples; the Audio system calls it before it closes the device.
    void release();

    std::string name_;
    std::string path_;
    double length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    int maxVoices_ = 0;
};

}  // namespace engine
