/*
 * Samples keyframe lists into an object's scale, position, alpha and colour. play() captures a
 * rest pose when nothing is running, onUpdate() advances the clip time, and apply() writes the
 * pose for that time; onDisable() restores the channels that were touched. Scale and offset are
 * worked out from the rest pose on each call, so frames never add up, while alpha and colour
 * replace the current value. playing_ points into clips_, so whatever can move that vector must
 * look the clip up again.
 */
#include "engine/ui/UiAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// Each curve takes 0 to 0 and 1 to 1, so segments meet exactly at their keys. At t = 0.25, In
// gives 0.0625, Out 0.4375 and InOut 0.15625.
float shape(UiEase e, float t) {
    switch (e) {
        case UiEase::Linear:
            return t;
        case UiEase::In:
            return t * t;
        case UiEase::Out:
            return 1 - (1 - t) * (1 - t);
        case UiEase::InOut:
            return t * t * (3 - 2 * t);
    }
    return t;
}

Vec2 mix(Vec2 a, Vec2 b, float t) {
    return lerp(a, b, t);
}
float mix(float a, float b, float t) {
    return lerp(a, b, t);
}
Color mix(const Color& a, const Color& b, float t) {
    return lerp(a, b, t);
}

// Needs at least one key, in ascending time; apply() checks for empty lists first. Times before
// the first key or past the last hold that key's value. For pop(1.3, 0.25) at t = 0.05, the
// segment runs from 0 to 0.1, u is 0.5, Out makes it 0.75, and the scale is 1.225.
template <class T>
T sample(const std::vector<UiKey<T>>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return mix(keys[i - 1].value, keys[i].value, shape(keys[i].ease, u));
        }
    }
    return keys.back().value;
}

// One bit per channel, so that touched_ can gather the channels of several clips played against
// one rest pose.
enum : uint8_t { kScale = 1, kOffset = 2, kAlpha = 4, kColor = 8 };

uint8_t channelsOf(const UiClip& c) {
    return static_cast<uint8_t>((c.scale.empty() ? 0 : kScale) | (c.offset.empty() ? 0 : kOffset) |
                                (c.alpha.empty() ? 0 : kAlpha) | (c.color.empty() ? 0 : kColor));
}

// Reads only the last key, so it too relies on keys being in time order.
template <class T>
float lastTime(const std::vector<UiKey<T>>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

// A positive duration wins over the keys: a shorter one cuts the later keys off, a longer one
// holds the last values until it runs out.
float UiClip::length() const {
    if (duration > 0) return duration;
    return std::max({lastTime(scale), lastTime(offset), lastTime(alpha), lastTime(color)});
}

UiClip UiClip::pop(float peak, float seconds) {
    UiClip c;
    c.duration = seconds;
    // The peak comes at 40% of the time, 0.1 s into the default 0.25 s, so the swell is quicker
    // than the return.
    c.scale = {
        {0, {1, 1}}, {seconds * 0.4f, {peak, peak}, UiEase::Out}, {seconds, {1, 1}, UiEase::InOut}};
    return c;
}

UiClip UiClip::slideIn(Vec2 from, float seconds) {
    UiClip c;
    c.duration = seconds;
    c.offset = {{0, from}, {seconds, {0, 0}, UiEase::Out}};
    return c;
}

UiClip UiClip::fadeIn(float seconds) {
    UiClip c;
    c.duration = seconds;
    c.alpha = {{0, 0}, {seconds, 1, UiEase::InOut}};
    return c;
}

UiClip UiClip::fadeOut(float seconds) {
    UiClip c;
    c.duration = seconds;
    // Alpha keys are absolute: the fade starts from 1 whatever alpha the UiRect had.
    c.alpha = {{0, 1}, {seconds, 0, UiEase::InOut}};
    return c;
}

void UiAnimation::addClip(std::string name, UiClip c) {
    // Replacing keeps the entry in its slot, so playing_ stays valid and a running clip goes on
    // with the new keys.
    for (auto& n : clips_) {
        if (n.name == name) {
            n.clip = std::move(c);
            return;
        }
    }
    // Copied before push_back, because after a reallocation playing_ can no longer be read.
    const std::string current = playing_ ? playing_->name : std::string();
    clips_.push_back({std::move(name), std::move(c)});
    // The vector may have moved: find the playing clip again.
    if (playing_) {
        for (const auto& n : clips_) {
            if (n.name == current) playing_ = &n;
        }
    }
}

// The result points into clips_, so do not keep it across an addClip() that adds a name.
const UiClip* UiAnimation::clip(std::string_view name) const {
    for (const auto& n : clips_) {
        if (n.name == name) return &n.clip;
    }
    return nullptr;
}

bool UiAnimation::isPlaying(std::string_view name) const {
    return playing_ && playing_->name == name;
}

UiAnimation::Pose UiAnimation::capture() const {
    Pose p;
    const GameObject& o = gameObject();
    p.position = o.localPosition();
    p.scale = o.localScale();
    // Without a UiRect or a graphic the pose keeps its defaults, and restore() skips the same
    // missing component.
    if (const UiRect* r = o.getComponent<UiRect>()) p.alpha = r->alpha;
    if (const UiGraphic* g = o.getComponent<UiGraphic>()) p.color = g->color;
    return p;
}

void UiAnimation::restore(const Pose& p, uint8_t channels) {
    GameObject& o = gameObject();
    if (channels & kOffset) o.setLocalPosition(p.position);
    if (channels & kScale) o.setLocalScale(p.scale);
    if (channels & kAlpha) {
        if (UiRect* r = o.getComponent<UiRect>()) r->alpha = p.alpha;
    }
    if (channels & kColor) {
        if (UiGraphic* g = o.getComponent<UiGraphic>()) g->color = p.color;
    }
}

bool UiAnimation::play(std::string_view name) {
    const Named* found = nullptr;
    for (const auto& n : clips_) {
        if (n.name == name) found = &n;
    }
    // An unknown name leaves everything as it was, including a clip that is running.
    if (!found) return false;
    // Replayed while running: keep the pose from before the first start, so a pop does
    // not grow on itself.
    if (playing_) {
        // Also matters when another clip takes over: going from a slide to a pop puts the position
        // back, which the pop alone would leave halfway.
        restore(rest_, touched_);
    } else {
        rest_ = capture();
        hasRest_ = true;
        touched_ = 0;
    }
    touched_ = static_cast<uint8_t>(touched_ | channelsOf(found->clip));
    playing_ = found;
    t_ = 0;
    apply(found->clip, 0);
    return true;
}

// rest_ and touched_ are kept, so hiding the object later still undoes the clip.
void UiAnimation::stop() {
    playing_ = nullptr;
}

void UiAnimation::apply(const UiClip& c, float t) {
    GameObject& o = gameObject();
    if (!c.scale.empty()) {
        const Vec2 k = sample(c.scale, t);
        // With a rest scale of 2, a key of 1.3 gives 2.6 on every call; z stays at its rest value.
        o.setLocalScale({rest_.scale.x * k.x, rest_.scale.y * k.y, rest_.scale.z});
    }
    if (!c.offset.empty()) {
        const Vec2 d = sample(c.offset, t);
        o.setLocalPosition({rest_.position.x + d.x, rest_.position.y + d.y, rest_.position.z});
    }
    if (!c.alpha.empty()) {
        if (UiRect* r = o.getComponent<UiRect>()) r->alpha = sample(c.alpha, t);
    }
    if (!c.color.empty()) {
        if (UiGraphic* g = o.getComponent<UiGraphic>()) g->color = sample(c.color, t);
    }
}

void UiAnimation::onEnable() {
    if (!playOnEnable.empty()) play(playOnEnable);
}

void UiAnimation::onUpdate() {
    if (!playing_) return;
    const float dt = useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
    if (dt <= 0) return;
    const UiClip& c = playing_->clip;
    const float len = c.length();
    t_ += dt;
    if (t_ >= len) {
        if (c.loop && len > 0) {
            // The overshoot carries into the next round: at a length of 0.25, a time of 0.27
            // becomes 0.02.
            t_ = std::fmod(t_, len);
        } else {
            // Clamped so that the final pose is exact even when a long frame jumps past the end.
            t_ = len;
            apply(c, len);
            playing_ = nullptr;
            return;
        }
    }
    apply(c, t_);
}

void UiAnimation::onDisable() {
    // hasRest_ outlives playing_, so a clip that has ended or been stopped is undone here as well.
    if (hasRest_) restore(rest_, touched_);
    hasRest_ = false;
    touched_ = 0;
    playing_ = nullptr;
}

}  // namespace engine
