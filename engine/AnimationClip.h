#pragma once
// Keyframed local transforms of the bones under an animator: one track per bone and
// property, bones addressed by a "bone/tayphai/..." path from the animator's object ("" is
// the object itself). Values between keys are interpolated linearly, or held when the
// earlier key is a step. Clips are plain data, built in code or read from JSON.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AnimProperty : unsigned char { PositionX, PositionY, Rotation, ScaleX, ScaleY };

// The property called "positionX", "positionY", "rotation", "scaleX" or "scaleY".
[[nodiscard]] std::optional<AnimProperty> animPropertyFromName(std::string_view name);

struct Keyframe {
    float time = 0;     // seconds from the start of the clip
    float value = 0;    // world units, degrees (rotation) or a scale factor
    bool step = false;  // hold this value until the next key instead of sliding to it
};

struct AnimationTrack {
    std::string path;
    AnimProperty property = AnimProperty::Rotation;
    std::vector<Keyframe> keys;  // in time order (Animator::addState sorts them)

    // The value at `t` seconds: the first key's before it, the last key's after it.
    [[nodiscard]] float sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds of one pass
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Reads {"name", "length", "loop", "tracks": [{"path", "property", "keys": [[t, v],
    // or {"t", "v", "step"}]}]}. On a fault returns nothing and sets `error` to the field
    // and the problem.
    static std::optional<AnimationClip> fromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace engine
