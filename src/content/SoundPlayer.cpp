#include "content/SoundPlayer.h"

#include <string>

#include "data/AssetDir.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "services/SoundClips.h"
#include "services/SoundManager.h"

namespace content {
namespace {

// Voices of one effect that sound at once: the coins of a kill that reach the counter
// together, or a quick run of ticks, are two at most (the newest cut in over the oldest).
constexpr int kVoicesPerClip = 2;

std::shared_ptr<engine::AudioClip> load(engine::Audio& audio, const SoundClipInfo& clip) {
    return audio.loadClip(assetDir() + "/" + std::string(kSoundDir) + "/" + std::string(clip.file));
}

}  // namespace

SoundManager& ensureSoundPlayer(engine::Runtime& runtime) {
    if (SoundManager::instance && &SoundManager::instance->runtime() == &runtime) {
        return *SoundManager::instance;
    }
    engine::Audio& audio = runtime.system<engine::Audio>();
    engine::GameObject& obj = runtime.persistentScene().createObject("SoundManager");
    obj.addComponent<engine::AudioSource>();  // effects
    auto& music = obj.addComponent<engine::AudioSource>();
    music.setClip(load(audio, soundClip(Sound::music)));
    music.setLoop(true);

    // The clips are set before the sound player's creation reads its channels, as a
    // scene would have them.
    runtime.lifecycle().beginBuild();
    auto& sm = obj.addComponent<SoundManager>();
    for (const SoundClipInfo& c : kSoundClips) {
        if (auto* field = sm.clipOf(c.sound)) {
            *field = load(audio, c);
            if (*field && c.use == SoundClipUse::OneShot) (*field)->setMaxVoices(kVoicesPerClip);
        }
    }
    runtime.lifecycle().endBuild();
    return sm;
}

}  // namespace content
