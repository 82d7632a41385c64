/*
 * Registers the camera with Graphics while it is enabled, and converts points between world,
 * viewport and screen space. World and screen points meet in viewport space, scaled by the half
 * height and the target's aspect. worldToPixels() is a separate path for drawing: it flips y and
 * adds the shake, which the point conversions leave out.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"

namespace engine {

Camera::~Camera() {
    // Covers a camera destroyed while still registered; after onDisable() the pointer is null and
    // nothing happens.
    if (graphics_) graphics_->removeCamera(*this);
}

void Camera::onEnable() {
    graphics_ = &runtime().system<Graphics>();
    graphics_->addCamera(*this);
}

void Camera::onDisable() {
    if (graphics_) graphics_->removeCamera(*this);
    graphics_ = nullptr;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : runtime().screenWidth();
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : runtime().screenHeight();
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::halfHeight() const {
    // The tiny minimum keeps a zero or negative size from causing a division by zero or a mirrored
    // view.
    return std::max(orthographicSize, 1e-6f);
}

Affine2 Camera::worldToCamera() const {
    const Vec3 p = gameObject().position();
    // The scale is fixed at 1 so that the object's own scale doesn't zoom the view.
    return Affine2::trs({p.x, p.y, 0}, gameObject().rotation(), {1, 1}).inverse();
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec2 local = worldToCamera().transformPoint(world.xy());
    const float h = halfHeight();
    // With half height 5 and aspect 2 the view is 20 by 10 units, so the local point (10, 5)
    // becomes (1, 1).
    return {local.x / (2 * h * aspect()) + 0.5f, local.y / (2 * h) + 0.5f,
            world.z - gameObject().position().z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const float h = halfHeight();
    // Undoes worldToViewportPoint() in reverse order: the half offset comes off before scaling
    // back to units.
    const Vec2 local{(viewport.x - 0.5f) * 2 * h * aspect(), (viewport.y - 0.5f) * 2 * h};
    const Vec3 p = gameObject().position();
    const Vec2 world =
        Affine2::trs({p.x, p.y, 0}, gameObject().rotation(), {1, 1}).transformPoint(local);
    return {world.x, world.y, p.z + viewport.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
    // At least one pixel, so an empty target doesn't divide by zero.
    const float w = static_cast<float>(std::max(pixelWidth(), 1));
    const float h = static_cast<float>(std::max(pixelHeight(), 1));
    return {s.x / w, s.y / h, s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Affine2 Camera::worldToPixels() const {
    // Camera space -> pixels: uniform scale (pixels per unit), y flipped, centred.
    const float ph = static_cast<float>(pixelHeight());
    const float pw = static_cast<float>(pixelWidth());
    // A target 720 pixels high with half height 5 gives 72 pixels per unit, used for both axes so
    // shapes aren't stretched.
    const float ppu = ph / (2 * halfHeight());
    Affine2 toPixels;
    toPixels.a = ppu;
    toPixels.d = -ppu;
    toPixels.tx = pw * 0.5f + drawShake.x;
    // Subtracted because pixel rows grow downward while the shake's y points up.
    toPixels.ty = ph * 0.5f - drawShake.y;
    return toPixels * worldToCamera();
}

Camera* Camera::main(Runtime& runtime) {
    // When no Graphics system is found, the result is null, so callers must check it.
    Graphics* g = runtime.findSystem<Graphics>();
    return g ? g->mainCamera() : nullptr;
}

}  // namespace engine
