/*
 * Turns JSON into an AnimationClip and samples its tracks at a given time. fromJson checks the
 * fields as it reads them and stops at the first fault, so a caller gets a whole clip or none. It
 * leaves the keys of a track sorted by time, which sample needs for its binary search.
 */
#include "engine/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr std::array<std::pair<AnimProperty, const char*>, 5> kPropertyNames{{
    {AnimProperty::PositionX, "positionX"},
    {AnimProperty::PositionY, "positionY"},
    {AnimProperty::Rotation, "rotation"},
    {AnimProperty::ScaleX, "scaleX"},
    {AnimProperty::ScaleY, "scaleY"},
}};

// The type test comes first because get<double>() throws on a value such as a string.
bool finiteNumber(const nlohmann::json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

}  // namespace

std::optional<AnimProperty> animPropertyFromName(std::string_view name) {
    for (const auto& [p, n] : kPropertyNames) {
        if (name == n) return p;
    }
    return std::nullopt;
}

// Keys must be sorted by time. No keys gives 0. A finite t that passes both range checks lies
// strictly between the first and last key, so the search finds a key that has another before it.
float AnimationTrack::sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; the one before it starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // Where several inner keys share a time, the last of them becomes a, so the value jumps there.
    // The time test also keeps the division below from dividing by zero.
    if (a.step || b.time <= a.time) return a.value;
    // With a key of 10 at 0 s and one of 30 at 2 s, t = 0.5 is a quarter of the way: 10 + 20 *
    // 0.25 = 15.
    return a.value + (b.value - a.value) * ((t - a.time) / (b.time - a.time));
}

std::optional<AnimationClip> AnimationClip::fromJson(const nlohmann::json& json,
                                                     std::string& error) {
    // Sets the message and gives the empty result in one expression; on success error is left as
    // it was.
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::optional<AnimationClip>{};
    };
    if (!json.is_object()) return fail("an animation clip must be an object");
    AnimationClip clip;
    if (!json.contains("name") || !json["name"].is_string() ||
        json["name"].get<std::string>().empty()) {
        return fail("\"name\" must be a non-empty string");
    }
    clip.name = json["name"].get<std::string>();
    const std::string where = "clip \"" + clip.name + "\": ";
    // Playback divides by the length and wraps by it, so zero and negative values are refused
    // here.
    if (!json.contains("length") || !finiteNumber(json["length"]) ||
        json["length"].get<double>() <= 0) {
        return fail(where + "\"length\" must be a number of seconds above 0");
    }
    clip.length = json["length"].get<float>();
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) return fail(where + "\"loop\" must be true or false");
        clip.loop = json["loop"].get<bool>();
    }
    if (!json.contains("tracks") || !json["tracks"].is_array()) {
        return fail(where + "\"tracks\" must be a list");
    }
    for (size_t i = 0; i < json["tracks"].size(); ++i) {
        const nlohmann::json& jt = json["tracks"][i];
        const std::string at = where + "tracks[" + std::to_string(i) + "]";
        if (!jt.is_object()) return fail(at + " must be an object");
        AnimationTrack track;
        if (!jt.contains("path") || !jt["path"].is_string()) {
            return fail(at + ".path must be a string");
        }
        track.path = jt["path"].get<std::string>();
        // A missing, non-text or unknown property ends as nullopt, so the three cases share one
        // error.
        const auto prop = jt.contains("property") && jt["property"].is_string()
                              ? animPropertyFromName(jt["property"].get<std::string>())
                              : std::nullopt;
        if (!prop) {
            return fail(at +
                        ".property must be one of positionX, positionY, rotation, scaleX, scaleY");
        }
        track.property = *prop;
        if (!jt.contains("keys") || !jt["keys"].is_array() || jt["keys"].empty()) {
            return fail(at + ".keys must be a non-empty list");
        }
        for (size_t k = 0; k < jt["keys"].size(); ++k) {
            const nlohmann::json& jk = jt["keys"][k];
            const std::string kat = at + ".keys[" + std::to_string(k) + "]";
            Keyframe key;
            // The short form has no place for a step flag, so its key slides to the next one.
            if (jk.is_array() && jk.size() == 2 && finiteNumber(jk[0]) && finiteNumber(jk[1])) {
                key.time = jk[0].get<float>();
                key.value = jk[1].get<float>();
            } else if (jk.is_object() && jk.contains("t") && jk.contains("v") &&
                       finiteNumber(jk["t"]) && finiteNumber(jk["v"])) {
                key.time = jk["t"].get<float>();
                key.value = jk["v"].get<float>();
                if (jk.contains("step")) {
                    if (!jk["step"].is_boolean()) return fail(kat + ".step must be true or false");
                    key.step = jk["step"].get<bool>();
                }
            } else {
                return fail(kat + " must be [time, value] or {\"t\", \"v\"} with finite numbers");
            }
            if (key.time < 0) return fail(kat + " has a time below 0");
            track.keys.push_back(key);
        }
        // Keys may be listed in any order. Equal times keep their listed order, so between other
        // keys [1, 5], [1, 9] arrives at 5 and leaves from 9.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

}  // namespace engine
