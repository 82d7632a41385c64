#pragma once
// Short keyframed clips on a UI object: scale, position offset, alpha and colour, played by
// name ("pop" on a counter, "slide" for a panel, "fade"). Scale keys multiply and offset keys
// add to the pose the object had when the clip started, so a pop replayed in the middle of
// itself still settles on the original scale. Clips run on game time (frozen at time scale
// 0) unless `useUnscaledTime` is set for menus shown while paused. Hiding the object stops a
// clip and puts back what its clips animated (only that) as it was before they played, so a
// faded-out panel is opaque again the next time it is shown.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class UiEase : uint8_t { Linear, In, Out, InOut };

template <class T>
struct UiKey {
    float time = 0;  // seconds from the clip's start
    T value{};
    UiEase ease = UiEase::Linear;  // shape of the segment that ends at this key
};

struct UiClip {
    float duration = 0;  // seconds; 0 = the last key's time
    bool loop = false;
    std::vector<UiKey<Vec2>> scale;   // times the starting scale
    std::vector<UiKey<Vec2>> offset;  // canvas units added to the starting local position
    std::vector<UiKey<float>> alpha;  // the UiRect's alpha
    std::vector<UiKey<Color>> color;  // the colour of the object's graphic

    [[nodiscard]] float length() const;

    // Scale 1 -> peak -> 1.
    static UiClip pop(float peak = 1.3f, float seconds = 0.25f);
    // From `from` (an offset, e.g. a screen height down) to the object's place.
    static UiClip slideIn(Vec2 from, float seconds = 0.35f);
    static UiClip fadeIn(float seconds = 0.25f);
    static UiClip fadeOut(float seconds = 0.25f);
};

class UiAnimation : public Component {
  public:
    // Adds or replaces a clip.
    void addClip(std::string name, UiClip clip);
    [[nodiscard]] const UiClip* clip(std::string_view name) const;

    // Starts the named clip from its beginning (the first pose shows at once). False if
    // there is no such clip.
    bool play(std::string_view name);
    // Stops at the current pose.
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_ != nullptr; }
    [[nodiscard]] bool isPlaying(std::string_view name) const;
    [[nodiscard]] float clipTime() const { return t_; }

    bool useUnscaledTime = false;
    // A clip played each time the object is shown (e.g. a panel's "slide").
    std::string playOnEnable;

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

  private:
    struct Named {
        std::string name;
        UiClip clip;
    };
    struct Pose {
        Vec3 position;
        Vec3 scale{1, 1, 1};
        float alpha = 1;
        Color color;
    };
    void apply(const UiClip& c, float t);
    [[nodiscard]] Pose capture() const;
    void restore(const Pose& p, uint8_t channels);

    std::vector<Named> clips_;
    const Named* playing_ = nullptr;
    float t_ = 0;
    Pose rest_;
    bool hasRest_ = false;
    uint8_t touched_ = 0;  // channels animated since rest_ was taken
};

}  // namespace engine
