#pragma once
// An orthographic camera: it looks along +z from its object's position (turned with the
// object's rotation about z; scale is ignored) and shows `orthographicSize` world units
// above and below its centre. The width follows the aspect of what it draws into: the
// screen (the runtime's screen size) or its render texture.
//
// Spaces: viewport points run 0..1 across the target from the bottom-left; screen points
// are pixels from the bottom-left, +y up. The z of a viewport or screen point is the
// distance along +z from the camera.

#include <cstdint>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphics;
class Runtime;
class Texture;

enum class CameraClearFlags : uint8_t {
    SolidColor,  // clears its target to backgroundColor first
    Nothing,     // draws over what is there (a second camera on the same screen)
};

class Camera : public Component {
  public:
    ~Camera() override;

    // Half the height of the view in world units (5 shows 10 units top to bottom).
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Draw order of cameras: lower first; a later camera draws over an earlier one.
    float depth = 0;
    // Layers this camera draws: bit n for layer n.
    uint32_t cullingMask = 0xffffffffu;
    // When set (a Graphics render texture), the camera draws into it instead of the screen.
    Texture* targetTexture = nullptr;
    // Pixels the picture is moved by as it is drawn (a screen shake; +y up). Only the
    // drawing moves: the camera's object, its points and rays stay where they are.
    Vec2 drawShake{};

    // Pixel size of the target and its aspect (width / height).
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    [[nodiscard]] float aspect() const;

    [[nodiscard]] Vec3 worldToViewportPoint(Vec3 world) const;
    [[nodiscard]] Vec3 viewportToWorldPoint(Vec3 viewport) const;
    [[nodiscard]] Vec3 worldToScreenPoint(Vec3 world) const;
    [[nodiscard]] Vec3 screenToWorldPoint(Vec3 screen) const;
    [[nodiscard]] Vec3 viewportToScreenPoint(Vec3 viewport) const;
    [[nodiscard]] Vec3 screenToViewportPoint(Vec3 screen) const;
    // World -> pixels of the target with SDL's top-left origin (what drawables get).
    [[nodiscard]] Affine2 worldToPixels() const;

    // The main camera of the runtime (see Graphics::mainCamera), or null.
    [[nodiscard]] static Camera* main(Runtime& runtime);

    void onEnable() override;
    void onDisable() override;

  private:
    // World -> camera space: the camera at the origin, unrotated.
    [[nodiscard]] Affine2 worldToCamera() const;
    [[nodiscard]] float halfHeight() const;

    Graphics* graphics_ = nullptr;
};

}  // namespace engine
