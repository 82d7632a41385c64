#pragma once
// Every sound clip the game plays: one 16-bit mono WAV file each, under the sounds directory of
// the asset folder. The sound player loads its clips by these names, tools/gen_sounds writes
// the files and the asset test checks them, so this list is the one place to add a clip.

#include <array>
#include <string_view>

enum class SoundClipUse {
    OneShot,  // fired on the effects channel, on top of whatever is sounding
    Loop,     // given to the effects channel with looping on (the running feet)
    Music,    // the music channel's looping background track
};

struct SoundClipInfo {
    std::string_view name;  // the sound player's field the clip belongs to
    std::string_view file;  // file name inside the sounds directory
    SoundClipUse use;
};

// Directory under the asset folder that holds the clips.
inline constexpr std::string_view kSoundDir = "sounds";

inline constexpr std::array kSoundClips{
    SoundClipInfo{"bowRelease", "bowRelease.wav", SoundClipUse::OneShot},
    SoundClipInfo{"archerShoot", "archerShoot.wav", SoundClipUse::OneShot},
    SoundClipInfo{"clip", "clip.wav", SoundClipUse::OneShot},  // lucky wheel tick
    SoundClipInfo{"tick", "tick.wav", SoundClipUse::OneShot},  // rescue countdown
    SoundClipInfo{"fire", "fire.wav", SoundClipUse::OneShot},
    SoundClipInfo{"shield", "shield.wav", SoundClipUse::OneShot},
    SoundClipInfo{"powerUp", "powerUp.wav", SoundClipUse::OneShot},
    SoundClipInfo{"run", "run.wav", SoundClipUse::Loop},
    SoundClipInfo{"jump", "jump.wav", SoundClipUse::OneShot},
    SoundClipInfo{"h1", "h1.wav", SoundClipUse::OneShot},  // arrow into a body
    SoundClipInfo{"h2", "h2.wav", SoundClipUse::OneShot},  // arrow into a body, other variant
    SoundClipInfo{"coin", "coin.wav", SoundClipUse::OneShot},
    SoundClipInfo{"headshot", "headshot.wav", SoundClipUse::OneShot},
    SoundClipInfo{"reward", "reward.wav", SoundClipUse::OneShot},
    SoundClipInfo{"thunder", "thunder.wav", SoundClipUse::OneShot},  // triple arrow
    SoundClipInfo{"win", "win.wav", SoundClipUse::OneShot},
    SoundClipInfo{"loser", "loser.wav", SoundClipUse::OneShot},
    SoundClipInfo{"hitWood", "hitWood.wav", SoundClipUse::OneShot},    // arrow into a ramp or bar
    SoundClipInfo{"hitMetal", "hitMetal.wav", SoundClipUse::OneShot},  // arrow on a shield or blade
    SoundClipInfo{"click", "click.wav", SoundClipUse::OneShot},        // UI button
    SoundClipInfo{"music", "music.wav", SoundClipUse::Music},
};

// The clip with the given name, or nullptr.
constexpr const SoundClipInfo* findSoundClip(std::string_view name) {
    for (const SoundClipInfo& c : kSoundClips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}
