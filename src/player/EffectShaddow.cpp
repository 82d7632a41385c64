/*
 * Keeps a chain of quads trailing the followed object and refreshes their pictures in turn.
 * onStart finds the target, detaches the quads and sets their opacity; from then on onEnable
 * gathers them on the target, and onUpdate moves the chain and hands the camera its next texture.
 * Enabling and disabling switch the quads and the camera together. Quads are held by weak handles,
 * so every loop skips those already destroyed.
 */
#include "player/EffectShaddow.h"

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

engine::MeshRenderer* rendererOf(const engine::Weak<engine::GameObject>& quad) {
    return quad ? quad->getComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

void EffectShaddow::onStart() {
    target = scene().findWithTag("Player");
    for (size_t k = 0; k < arrShaddow.size(); ++k) {
        engine::GameObject* quad = arrShaddow[k].get();
        if (!quad) continue;
        quad->setParent(nullptr, true);
        if (engine::MeshRenderer* mr = rendererOf(arrShaddow[k])) {
            // With k from 0 to 3 the opacity runs 0.6, 0.5, 0.4, 0.3.
            mr->material.color = {1, 1, 1, kFirstOpacity - kOpacityStep * static_cast<float>(k)};
        }
    }
    started_ = true;
}

void EffectShaddow::onEnable() {
    // A trail shown again starts on the archer, not where it was left.
    const engine::Vec3 at = target ? target->position() : gameObject().position();
    for (const auto& handle : arrShaddow) {
        engine::GameObject* quad = handle.get();
        if (!quad) continue;
        // Until onStart has run, the quads stay where they are; afterwards x and y jump to the
        // target while each keeps its own z.
        if (started_) quad->setPosition({at.x, at.y, quad->position().z});
        quad->setActive(true);
    }
    // The snapshots are taken only while the trail shows them.
    if (goCam) goCam->setEnabled(true);
}

void EffectShaddow::onDisable() {
    // Detached quads are no longer children of this object, so they have to be hidden one by one.
    for (const auto& handle : arrShaddow) {
        engine::GameObject* quad = handle.get();
        if (quad && quad->activeSelf()) quad->setActive(false);
    }
    if (goCam) goCam->setEnabled(false);
}

void EffectShaddow::onUpdate() {
    if (target) gameObject().setPosition(target->position());
    // Each quad closes a fraction of its gap to the one before it; the first follows this
    // object.
    engine::Vec3 ahead = gameObject().position();
    // Quads beyond the fourth have no pull factor and are not moved here.
    const size_t pulled = std::min(arrShaddow.size(), kPull.size());
    for (size_t k = 0; k < pulled; ++k) {
        engine::GameObject* quad = arrShaddow[k].get();
        if (!quad) continue;
        const engine::Vec3 b = quad->position();
        quad->setPosition(b + (ahead - b) * kPull[k]);
        // Taken after the move, so the next quad chases the new place. With this object at x 10
        // and the quads at 0, they land on 2.5, 0.5, 0.075 and 0.0075.
        ahead = quad->position();
    }
    time += this->engine::Component::time().deltaTime();
    if (time > kSnapshotEvery) {
        // The excess is dropped, so a long frame still advances the ring by just one step.
        time = 0;
        const size_t k = static_cast<size_t>(i);
        engine::Texture* rt = k < arrRDT.size() ? arrRDT[k] : nullptr;
        if (goCam) goCam->targetTexture = rt;
        if (engine::MeshRenderer* mr =
                k < arrShaddow.size() ? rendererOf(arrShaddow[k]) : nullptr) {
            mr->material.mainTexture = rt;
        }
        i += 1;
        if (i >= static_cast<int>(arrShaddow.size())) i = 0;
    }
}

void EffectShaddow::dump(nlohmann::json& out) const {
    out["time"] = time;
    out["i"] = i;
    nlohmann::json quads = nlohmann::json::array();
    for (const auto& handle : arrShaddow) {
        const engine::GameObject* quad = handle.get();
        if (!quad) continue;
        const engine::Vec3 p = quad->position();
        const engine::MeshRenderer* mr = quad->getComponent<engine::MeshRenderer>();
        quads.push_back({{"position", {p.x, p.y}},
                         {"opacity", mr ? mr->material.color.a : 0.0f},
                         {"shown", quad->activeSelf()}});
    }
    out["arrShaddow"] = std::move(quads);
}
