#pragma once
// An animation state machine on an archer (or any object): named states, each a clip of
// keyframed bone transforms. play() jumps to a state; crossFade() blends from the pose the
// bones have now into a state over a fraction of that state's length. A state that does
// not loop can lead on to another when it ends.
//
// Runs in the animation phase of each frame (after the frame hooks and sequences, before
// IK) with the game frame step, so it stands still at time scale 0. Disabling the
// component freezes the pose where it is; enabling it resumes from there. A state that is
// started is shown at its start time in that frame's animation phase.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {

class AnimatorSystem;

class Animator : public Component {
  public:
    ~Animator() override;

    // Adds (or replaces) the state named after the clip. A clip that does not loop and has
    // a `next` state cross-fades into it when it ends, over `nextTransition` of its length.
    void addState(AnimationClip clip, std::string next = {}, float nextTransition = 0.25f);
    [[nodiscard]] bool hasState(std::string_view name) const;
    // The state played when the animator first runs with nothing played (the first added
    // unless set).
    void setDefaultState(std::string name) { defaultState_ = std::move(name); }

    // Starts `state` at `normalizedTime` (0 = its start), with no blend. Unknown names warn.
    void play(std::string_view state, float normalizedTime = 0);
    // Blends from the current pose into `state`, started at `normalizedTimeOffset`, over
    // `normalizedTransitionLength` x the state's length. Also restarts the current state.
    void crossFade(std::string_view state, float normalizedTransitionLength,
                   float normalizedTimeOffset = 0);

    // Name of the state playing (the target of a cross-fade); empty before any.
    [[nodiscard]] const std::string& currentState() const;
    // Seconds into the current state / its length; keeps counting past 1 (loops add one
    // per pass, a finished clip keeps growing).
    [[nodiscard]] float normalizedTime() const;
    [[nodiscard]] bool isInTransition() const { return fading_; }

    // Playback rate; 1 = as authored.
    float speed = 1;

    // Advances by `dt` game seconds and writes the pose. Called by AnimatorSystem.
    void evaluate(float dt);

    void onCreate() override;
    void onDestroy() override;

  private:
    struct Binding {
        Weak<GameObject> target;
        const AnimationTrack* track = nullptr;
    };
    struct State {
        AnimationClip clip;
        std::string next;
        float nextTransition = 0.25f;
        std::vector<Binding> bindings;
        bool bound = false;
    };

    State* findState(std::string_view name) const;
    void bind(State& state);
    void start(State& state, float normalizedTime);
    void apply(float weight);

    std::vector<std::unique_ptr<State>> states_;
    std::string defaultState_;
    State* current_ = nullptr;
    float time_ = 0;  // seconds into the current state, unwrapped
    bool justStarted_ = false;
    bool fading_ = false;
    float fadeLength_ = 0;         // seconds
    float fadeElapsed_ = 0;        // seconds
    std::vector<float> fadeFrom_;  // per binding of the current state: the pose at the start
    AnimatorSystem* system_ = nullptr;
};

}  // namespace engine
