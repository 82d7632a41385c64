/*
 * Holds a clip's name, path, length and mixer chunk; release() nulls the pointer after freeing, so
 * the destructor can safely repeat it.
 */
#include "engine/AudioClip.h"

#include <utility>

#include <SDL_mixer.h>

namespace engine {

AudioClip::AudioClip(std::string name, std::string path, double lengthSeconds, Mix_Chunk* chunk)
    : name_(std::move(name)), path_(std::move(path)), length_(lengthSeconds), chunk_(chunk) {}

AudioClip::~AudioClip() {
    release();
}

void AudioClip::release() {
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

}  // namespace engine
