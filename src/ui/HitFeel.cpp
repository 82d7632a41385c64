/*
 * The event methods only load timers, and onUpdate turns what is left of them, in real seconds,
 * into the flash image's colour and the camera's draw offset. There is one flash and one shake at
 * a time, and onDisable clears both from the screen.
 */
#include "ui/HitFeel.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace {

const engine::Color kHurtColor = engine::Color::hex(0xff3b30);

}  // namespace

void HitFeel::startFlash(engine::Color color, float alpha, float seconds) {
    // A weaker flash does not cut a stronger one short.
    if (left_ > 0 && flashAlpha() > alpha) return;
    color_ = color;
    peak_ = alpha;
    length_ = seconds;
    left_ = seconds;
}

void HitFeel::hit() {
    startFlash({1, 1, 1, 1}, kHitAlpha, kHitSeconds);
}

void HitFeel::headShot() {
    startFlash({1, 0.97f, 0.85f, 1}, kHeadAlpha, kHeadSeconds);
}

void HitFeel::hurt() {
    startFlash(kHurtColor, kHurtAlpha, kHurtSeconds);
}

void HitFeel::kill() {
    shakeLeft_ = kShakeSeconds;
    shakeTime_ = 0;
}

// Fades in a straight line: a head shot's 0.34 over 0.16 s stands at 0.17 after 0.08 s, so a plain
// hit (0.16) at that moment is ignored by startFlash.
float HitFeel::flashAlpha() const {
    return left_ > 0 && length_ > 0 ? peak_ * (left_ / length_) : 0.0f;
}

void HitFeel::onUpdate() {
    const float dt = time().unscaledDeltaTime();
    if (flash) {
        engine::Color c = color_;
        c.a = flashAlpha();
        flash->color = c;
    }
    left_ = std::max(0.0f, left_ - dt);
    if (!cam) return;
    if (shakeLeft_ > 0) {
        shakeTime_ += dt;
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        // A fixed wobble that dies away: no random numbers, so a seeded run stays the same.
        const float fade = shakeLeft_ / kShakeSeconds;
        // Scales with the picture: at 1280 pixels high the offset starts near 12 pixels, at 640
        // near 6.
        const float px = kShakeSize * fade * static_cast<float>(cam->pixelHeight()) / 1280;
        cam->drawShake = {px * std::sin(shakeTime_ * 91), px * std::cos(shakeTime_ * 67) * 0.7f};
    } else {
        cam->drawShake = {};
    }
}

void HitFeel::onDisable() {
    left_ = 0;
    shakeLeft_ = 0;
    if (cam) cam->drawShake = {};
    if (flash) flash->color.a = 0;
}
