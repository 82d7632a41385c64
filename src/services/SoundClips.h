#pragma once
// Every sound clip the game plays: one 16-bit mono WAV file each, under the sounds directory of
// the asset folder. The sound player loads its clips by these names, tools/gen_sounds writes
// the files and the asset test checks them, so this list is the one place to add a clip.

#include <array>
#include <cstddef>
#include <string_view>

enum class SoundClipUse {
    OneShot,  // fired on the effects channel, on top of whatever is sounding
    Loop,     // given to the effects channel with looping on (the running feet)
    Music,    // the music channel's looping background track
};

// The one table of clips. A row is X(A, name, use, carried): `name` names the clip, its
// file ("<name>.wav") and its Sound; `carried` is 1 when the sound player holds the clip in
// a field of that name (the music is the music channel's own clip). `A` is passed through to X
// untouched. A new clip is one row here, plus a SoundManager::playX() one-liner for the code that
// plays it.
#define ARCHER_SOUND_CLIPS(X, A)                                \
    X(A, bowRelease, OneShot, 1)                                \
    X(A, archerShoot, OneShot, 1)                               \
    X(A, clip, OneShot, 1) /* lucky wheel tick */               \
    X(A, tick, OneShot, 1) /* rescue countdown */               \
    X(A, fire, OneShot, 1)                                      \
    X(A, shield, OneShot, 1)                                    \
    X(A, powerUp, OneShot, 1)                                   \
    X(A, run, Loop, 1) /* the running feet */                   \
    X(A, jump, OneShot, 1)                                      \
    X(A, h1, OneShot, 1) /* arrow into a body */                \
    X(A, h2, OneShot, 1) /* arrow into a body, other variant */ \
    X(A, coin, OneShot, 1)                                      \
    X(A, headshot, OneShot, 1)                                  \
    X(A, reward, OneShot, 1)                                    \
    X(A, thunder, OneShot, 1) /* triple arrow */                \
    X(A, win, OneShot, 1)                                       \
    X(A, loser, OneShot, 1)                                     \
    X(A, hitWood, OneShot, 1)  /* arrow into a ramp or bar */   \
    X(A, hitMetal, OneShot, 1) /* arrow on a shield or blade */ \
    X(A, click, OneShot, 1)    /* UI button */                  \
    X(A, music, Music, 0)      /* the music channel's loop */

// ARCHER_SOUND_IF_1(text) is the text, ARCHER_SOUND_IF_0(text) nothing.
#define ARCHER_SOUND_IF_1(...) __VA_ARGS__
#define ARCHER_SOUND_IF_0(...)
// In a class body: one field of type `Type` per carried clip, named as the table names it.
#define ARCHER_SOUND_FIELD(Type, name, use, carried) ARCHER_SOUND_IF_##carried(Type name{};)
#define ARCHER_SOUND_FIELDS(Type) ARCHER_SOUND_CLIPS(ARCHER_SOUND_FIELD, Type)

// Every clip, by its table name.
enum class Sound : int {
#define ARCHER_SOUND_ENUM(A, name, use, carried) name,
    ARCHER_SOUND_CLIPS(ARCHER_SOUND_ENUM, )
#undef ARCHER_SOUND_ENUM
};

struct SoundClipInfo {
    std::string_view name;  // the Sound's name, and the sound player's field when carried
    std::string_view file;  // file name inside the sounds directory
    SoundClipUse use;
    Sound sound;
    bool carried;  // the sound player holds it in the field `name`
};

// Directory under the asset folder that holds the clips.
inline constexpr std::string_view kSoundDir = "sounds";

inline constexpr std::array kSoundClips{
#define ARCHER_SOUND_INFO(A, name, use, carried) \
    SoundClipInfo{#name, #name ".wav", SoundClipUse::use, Sound::name, carried == 1},
    ARCHER_SOUND_CLIPS(ARCHER_SOUND_INFO, )
#undef ARCHER_SOUND_INFO
};
inline constexpr std::size_t kSoundCount = kSoundClips.size();

// The clip of `sound`.
constexpr const SoundClipInfo& soundClip(Sound sound) {
    return kSoundClips[static_cast<std::size_t>(sound)];
}

// The clip with the given name, or nullptr.
constexpr const SoundClipInfo* findSoundClip(std::string_view name) {
    for (const SoundClipInfo& c : kSoundClips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}
