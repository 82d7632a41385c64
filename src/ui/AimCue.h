#pragma once
// The cue at the aim point, just above the finger that draws: a meter of the draw's
// strength that turns green and says "FULL" at the full draw, a grey "WAIT" meter of the
// shot energy while it refills (a release then does not shoot), and a short word where a
// release did not shoot ("TOO SHORT", "NOT READY").

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class AimCue : public engine::Component {
  public:
    // What the meter shows.
    enum class State { Hidden, Short, Drawing, Full, NotReady };
    // Why a release did not shoot.
    enum class Miss { TooShort, NotReady };

    // The meter: its root (placed above the drag marker), the fill (an Image filled from
    // the left) and its caption; the word of a release that did not shoot.
    engine::GameObject* meter = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* caption = nullptr;
    engine::Text* missWord = nullptr;
    // Canvas units from the drag marker to the meter's centre.
    engine::Vec3 aboveFinger{0, 86, 0};
    // Seconds the word of a missed release stays up.
    static constexpr float kMissSeconds = 0.7f;

    // A release at canvas position `at` that did not shoot, and why.
    void releaseNotShot(Miss why, engine::Vec3 at);
    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] static const char* missText(Miss why);

    void onUpdate() override;

  private:
    State state_ = State::Hidden;
    float missLeft_ = 0;
};
