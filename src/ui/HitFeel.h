#pragma once
// What a hit feels like on screen: a short flash over the world (white on a hit, brighter
// and longer on a head shot, red when the player's archer is hurt) and a small shake of the
// world's picture on a kill. Both run on real time and touch nothing of the simulation:
// the shake moves only where the world camera draws, not the camera itself, and the game's
// clocks go on unchanged.

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

class HitFeel : public engine::Component {
  public:
    engine::Image* flash = nullptr;
    engine::Camera* cam = nullptr;

    // Seconds and peak opacity of the flashes; seconds and size of the shake (canvas
    // units, a 1280-unit-high screen).
    static constexpr float kHitSeconds = 0.08f;
    static constexpr float kHitAlpha = 0.16f;
    static constexpr float kHeadSeconds = 0.16f;
    static constexpr float kHeadAlpha = 0.34f;
    static constexpr float kHurtSeconds = 0.12f;
    static constexpr float kHurtAlpha = 0.22f;
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeSize = 12;

    void hit();
    void headShot();
    void hurt();
    void kill();

    [[nodiscard]] float flashAlpha() const;
    [[nodiscard]] bool shaking() const { return shakeLeft_ > 0; }

    void onUpdate() override;
    void onDisable() override;

  private:
    void startFlash(engine::Color color, float alpha, float seconds);
    engine::Color color_{1, 1, 1, 1};
    float peak_ = 0;
    float length_ = 0;
    float left_ = 0;
    float shakeLeft_ = 0;
    float shakeTime_ = 0;
};
