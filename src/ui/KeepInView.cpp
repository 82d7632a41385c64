/*
 * Shifts a sprite sideways to stay inside the main camera's view, restarting each frame from its
 * remembered local x so shifts never accumulate.
 */
#include "ui/KeepInView.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

void KeepInView::onEnable() {
    // Recorded on the first enable only: later, local x may already hold a shifted value.
    if (!homeKnown_) {
        homeX_ = gameObject().localPosition().x;
        homeKnown_ = true;
    }
    fit();
}

void KeepInView::onUpdate() {
    fit();
}

void KeepInView::fit() {
    engine::GameObject& self = gameObject();
    engine::Vec3 local = self.localPosition();
    local.x = homeX_;
    self.setLocalPosition(local);
    const engine::Camera* cam = engine::Camera::main(runtime());
    const auto* picture = self.getComponent<engine::SpriteRenderer>();
    if (!cam || !picture || !picture->sprite.valid()) return;
    const engine::Vec3 centre = cam->gameObject().position();
    const float halfView = cam->orthographicSize * cam->aspect();
    const float half = picture->sprite.size().x * 0.5f * std::abs(self.lossyScale().x);
    // Half view 5, half width 1 and margin 0.5 leave the centre 3.5 either way.
    const float room = halfView - half - margin;
    if (room <= 0) return;  // wider than the view: leave it centred on its place
    engine::Vec3 p = self.position();
    p.x = std::clamp(p.x, centre.x - room, centre.x + room);
    self.setPosition(p);
}
