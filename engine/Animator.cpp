/*
 * Plays keyframed states on the bones of a GameObject. AnimatorSystem calls evaluate, which
 * advances time_, has apply sample the current clip and write the bones, then may cross-fade into
 * the next state. play and crossFade both go through start, which binds a state's track paths to
 * bones if that is not done yet. Bindings point into the state's own clip, so replacing a clip
 * must drop and rebuild them.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/AnimatorSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

float readProperty(const GameObject& obj, AnimProperty property) {
    switch (property) {
        case AnimProperty::PositionX:
            return obj.localPosition().x;
        case AnimProperty::PositionY:
            return obj.localPosition().y;
        case AnimProperty::Rotation:
            return obj.localRotation();
        case AnimProperty::ScaleX:
            return obj.localScale().x;
        case AnimProperty::ScaleY:
            return obj.localScale().y;
    }
    return 0;
}

// The vector is read whole and set back with one axis changed, so the others keep their values. An
// equal value skips the setter.
void writeProperty(GameObject& obj, AnimProperty property, float value) {
    switch (property) {
        case AnimProperty::PositionX:
        case AnimProperty::PositionY: {
            Vec3 p = obj.localPosition();
            float& slot = property == AnimProperty::PositionX ? p.x : p.y;
            if (slot == value) return;
            slot = value;
            obj.setLocalPosition(p);
            return;
        }
        case AnimProperty::Rotation:
            if (obj.localRotation() != value) obj.setLocalRotation(value);
            return;
        case AnimProperty::ScaleX:
        case AnimProperty::ScaleY: {
            Vec3 s = obj.localScale();
            float& slot = property == AnimProperty::ScaleX ? s.x : s.y;
            if (slot == value) return;
            slot = value;
            obj.setLocalScale(s);
            return;
        }
    }
}

const std::string kNoState;

}  // namespace

Animator::~Animator() {
    if (system_) system_->remove(*this);
}

void Animator::onCreate() {
    system_ = &runtime().system<AnimatorSystem>();
    system_->add(*this);
}

void Animator::onDestroy() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

void Animator::addState(AnimationClip clip, std::string next, float nextTransition) {
    // sample searches the keys by time, and a clip built in code may not have them in order.
    for (AnimationTrack& track : clip.tracks) {
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    }
    // The negated test also catches NaN, which fails every comparison.
    if (!(clip.length > 0) || !std::isfinite(clip.length)) {
        LOG_WARN("animation \"%s\" has length %g; 1 second is used", clip.name.c_str(),
                 static_cast<double>(clip.length));
        clip.length = 1;
    }
    if (defaultState_.empty()) defaultState_ = clip.name;

    State* state = findState(clip.name);
    if (!state) {
        // States are allocated one by one so that current_ stays valid when the vector grows.
        states_.push_back(std::make_unique<State>());
        state = states_.back().get();
    } else if (state == current_) {
        fading_ = false;  // the blend's start pose belonged to the old tracks
    }
    state->clip = std::move(clip);
    state->next = std::move(next);
    state->nextTransition = nextTransition;
    state->bindings.clear();
    state->bound = false;
    // The current state is bound at once because apply does not bind; others wait for start. time_
    // is kept, so playback goes on from the same second.
    if (state == current_) bind(*state);
}

bool Animator::hasState(std::string_view name) const {
    return findState(name) != nullptr;
}

Animator::State* Animator::findState(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->clip.name == name) return s.get();
    }
    return nullptr;
}

// A track whose bone is missing is left out with a warning, and bound is still set, so a bone
// added later is not picked up until the state is replaced.
void Animator::bind(State& state) {
    state.bindings.clear();
    for (const AnimationTrack& track : state.clip.tracks) {
        GameObject* bone = track.path.empty() ? &gameObject() : gameObject().find(track.path);
        if (!bone) {
            LOG_WARN("%s: animation \"%s\" finds no bone at \"%s\"", gameObject().path().c_str(),
                     state.clip.name.c_str(), track.path.c_str());
            continue;
        }
        state.bindings.push_back({bone, &track});
    }
    state.bound = true;
}

// Ends any blend, so crossFade sets up its own after this call. With a length of 2, a
// normalizedTime of 0.5 starts at 1 second, and justStarted_ makes the next evaluate show that
// moment before time moves on.
void Animator::start(State& state, float normalizedTime) {
    if (!state.bound) bind(state);
    current_ = &state;
    time_ = (std::isfinite(normalizedTime) ? normalizedTime : 0.0f) * state.clip.length;
    justStarted_ = true;
    fading_ = false;
}

void Animator::play(std::string_view state, float normalizedTime) {
    State* s = findState(state);
    if (!s) {
        LOG_WARN("%s: no animation state \"%.*s\"", gameObject().path().c_str(),
                 static_cast<int>(state.size()), state.data());
        return;
    }
    start(*s, normalizedTime);
}

void Animator::crossFade(std::string_view state, float normalizedTransitionLength,
                         float normalizedTimeOffset) {
    State* s = findState(state);
    if (!s) {
        LOG_WARN("%s: no animation state \"%.*s\"", gameObject().path().c_str(),
                 static_cast<int>(state.size()), state.data());
        return;
    }
    start(*s, normalizedTimeOffset);
    const float fraction = std::isfinite(normalizedTransitionLength)
                               ? std::max(normalizedTransitionLength, 0.0f)
                               : 0.0f;
    // A fraction of 0.25 on a 2 second clip blends for 0.5 seconds. A zero length leaves fading_
    // false, which also keeps evaluate from dividing by it.
    fadeLength_ = fraction * s->clip.length;
    fadeElapsed_ = 0;
    fading_ = fadeLength_ > 0;
    if (!fading_) return;
    // Blend from wherever the bones are now: the last state's pose, a frozen pose or what
    // IK left on them.
    fadeFrom_.resize(s->bindings.size());
    for (size_t i = 0; i < s->bindings.size(); ++i) {
        const GameObject* bone = s->bindings[i].target.get();
        // A lost bone still takes a slot, so indexes keep matching the bindings.
        fadeFrom_[i] = bone ? readProperty(*bone, s->bindings[i].track->property) : 0.0f;
    }
}

const std::string& Animator::currentState() const {
    return current_ ? current_->clip.name : kNoState;
}

// addState keeps the length above 0. At 5 seconds into a 2 second clip this gives 2.5.
float Animator::normalizedTime() const {
    return current_ ? time_ / current_->clip.length : 0.0f;
}

void Animator::evaluate(float dt) {
    if (!current_) {
        State* def = findState(defaultState_);
        if (!def) return;
        start(*def, 0);
    }
    if (!justStarted_) {
        // A negative speed counts as 0. The blend advances by the same step, so speed scales it
        // too.
        const float step = dt * std::max(speed, 0.0f);
        time_ += step;
        if (fading_) fadeElapsed_ += step;
    }
    justStarted_ = false;

    const float weight = fading_ ? clamp01(fadeElapsed_ / fadeLength_) : 1.0f;
    apply(weight);
    if (fading_ && weight >= 1) fading_ = false;

    State& s = *current_;
    // Comes after apply, so the blend starts from the pose just written. A state that names itself
    // as next holds its end pose instead of restarting.
    if (!s.clip.loop && !s.next.empty() && time_ >= s.clip.length && s.next != s.clip.name) {
        crossFade(s.next, s.nextTransition);
    }
}

void Animator::apply(float weight) {
    const State& s = *current_;
    const float length = s.clip.length;
    float t = time_;
    if (s.clip.loop) {
        // With a length of 2, 5 wraps to 1; fmod keeps the sign, so -0.5 needs the length added to
        // become 1.5.
        t = std::fmod(t, length);
        if (t < 0) t += length;
    } else {
        t = std::clamp(t, 0.0f, length);
    }
    const bool blending = weight < 1 && fadeFrom_.size() == s.bindings.size();
    for (size_t i = 0; i < s.bindings.size(); ++i) {
        const Binding& b = s.bindings[i];
        GameObject* bone = b.target.get();
        if (!bone) continue;
        float v = b.track->sample(t);
        if (blending) {
            const float from = fadeFrom_[i];
            // At weight 0.25 a scale going from 2 to 6 is written as 3; a rotation has its
            // difference put through wrapAngle first.
            v = b.track->property == AnimProperty::Rotation ? from + wrapAngle(v - from) * weight
                                                            : from + (v - from) * weight;
        }
        writeProperty(*bone, b.track->property, v);
    }
}

}  // namespace engine
