#include "ui/GhostDrag.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace {

// Seconds into a round: the finger shows and goes down, pulls, holds the full draw, lets
// go; the arrow flies until the round ends.
constexpr float kDown = 0.35f;
constexpr float kPulled = 1.35f;
constexpr float kRelease = 1.7f;
constexpr float kArrowFlight = 0.6f;
// Canvas units the arrow flies in that time.
constexpr float kArrowReach = 260;

float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

void setAlpha(engine::GameObject* o, float a) {
    if (!o) return;
    if (auto* img = o->getComponent<engine::Image>()) img->color.a = a;
}

}  // namespace

void GhostDrag::onEnable() {
    t_ = 0;
    pose(0);
}

void GhostDrag::onUpdate() {
    // Real time: the tutorial stops the game's clock.
    t_ = std::fmod(t_ + time().unscaledDeltaTime(), kRound);
    pose(t_);
}

void GhostDrag::pose(float t) {
    const float pull = smooth((t - kDown) / (kPulled - kDown));
    const bool held = t < kRelease;
    const engine::Vec2 at = touch + (pulled - touch) * pull;
    if (hand) {
        // The hand fades in over the ring, presses, pulls and lifts away after the release.
        const float in = std::clamp(t / kDown, 0.0f, 1.0f);
        const float out = held ? 1.0f : std::clamp(1 - (t - kRelease) / 0.3f, 0.0f, 1.0f);
        const engine::Vec2 lift = held ? engine::Vec2{} : engine::Vec2{0, 30 * (1 - out)};
        const engine::Vec2 p = at - fingertip + lift;
        hand->setLocalPosition({p.x, p.y, 0});
        const float press = t > kDown * 0.7f && held ? 0.92f : 1.0f;
        hand->setLocalScale({press, press, 1});
        setAlpha(hand, 0.9f * in * out);
    }
    if (ring) {
        ring->setLocalPosition({touch.x, touch.y, 0});
        setAlpha(ring, held && t > kDown * 0.7f ? 0.85f : 0.0f);
    }
    if (line) {
        const engine::Vec2 d = at - touch;
        const float len = d.length();
        const bool shown = held && len > 1;
        line->setActive(shown);
        if (shown) {
            const engine::Vec2 mid = (touch + at) * 0.5f;
            line->setLocalPosition({mid.x, mid.y, 0});
            line->setLocalRotation(engine::angleOf(d));
            if (auto* r = line->getComponent<engine::UiRect>()) r->sizeDelta.x = len;
        }
    }
    if (arrow) {
        const float f = (t - kRelease) / kArrowFlight;
        const bool flying = f >= 0 && f <= 1;
        arrow->setActive(flying || held);
        const engine::Vec2 away = (touch - pulled).normalized();
        // Nocked at the ring while the draw is held, then off the other way.
        const engine::Vec2 p = touch + away * (flying ? 40 + kArrowReach * f : 40);
        arrow->setLocalPosition({p.x, p.y, 0});
        arrow->setLocalRotation(engine::angleOf(away));
        setAlpha(arrow, flying ? 0.9f * (1 - f * f) : 0.9f * pull);
    }
}
