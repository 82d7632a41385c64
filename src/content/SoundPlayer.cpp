#include "content/SoundPlayer.h"

#include <string>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "services/SoundClips.h"
#include "services/SoundManager.h"

namespace content {
namespace {

std::shared_ptr<engine::AudioClip> load(engine::Audio& audio, std::string_view name) {
    const SoundClipInfo* info = findSoundClip(name);
    if (!info) return nullptr;
    return audio.loadClip(std::string(ARCHER_ASSET_DIR) + "/" + std::string(kSoundDir) + "/" +
                          std::string(info->file));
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
    music.setClip(load(audio, "music"));
    music.setLoop(true);

    // The clips are set before the sound player's creation reads its channels, as a
    // scene would have them.
    runtime.lifecycle().beginBuild();
    auto& sm = obj.addComponent<SoundManager>();
    sm.bowRelease = load(audio, "bowRelease");
    sm.archerShoot = load(audio, "archerShoot");
    sm.clip = load(audio, "clip");
    sm.tick = load(audio, "tick");
    sm.fire = load(audio, "fire");
    sm.shield = load(audio, "shield");
    sm.powerUp = load(audio, "powerUp");
    sm.run = load(audio, "run");
    sm.jump = load(audio, "jump");
    sm.h1 = load(audio, "h1");
    sm.h2 = load(audio, "h2");
    sm.coin = load(audio, "coin");
    sm.headshot = load(audio, "headshot");
    sm.reward = load(audio, "reward");
    sm.thunder = load(audio, "thunder");
    sm.win = load(audio, "win");
    sm.loser = load(audio, "loser");
    runtime.lifecycle().endBuild();
    return sm;
}

}  // namespace content
