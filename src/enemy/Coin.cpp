/*
 * Sends a coin to the coin counter: it moves freely under physics for a while, then flies
 * kinematically in a straight line, adds its value and returns to the pool. The target is fixed in
 * viewport coordinates at the call and turned into a world point only when the flight starts.
 */
#include "enemy/Coin.h"

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/UiRect.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

void Coin::onEnable() {
    flying_ = false;
    // The last flight left the body kinematic.
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->setKinematic(false);
}

// Shifts a position measured from the canvas centre to the 0 to 1 range. On an 800 by 600 canvas
// (200, 150) becomes (0.75, 0.75); an empty canvas gives the centre.
engine::Vec3 Coin::viewportTarget(engine::Vec3 p, float w, float h) {
    if (w <= 0 || h <= 0) return {0.5f, 0.5f, 0};
    return {(p.x + w * 0.5f) / w, (p.y + h * 0.5f) / h, 0};
}

void Coin::moveToCanvasTextCoin() {
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->setKinematic(false);
    const CanvasScript* cs = CanvasScript::instance;
    // Used when there is no counter to aim at: the top right corner of the view.
    engine::Vec3 target{1, 1, 0};
    if (cs && cs->trTextCoin && cs->rect) {
        const engine::Vec2 size = cs->rect->size();
        target = viewportTarget(cs->trTextCoin->localPosition(), size.x, size.y);
    }
    startSequence(coMoveToTarget(target));
}

engine::Sequence Coin::coMoveToTarget(engine::Vec3 target) {
    co_await engine::waitSeconds(kFreeSeconds);
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (body) body->setKinematic(true);
    flying_ = true;
    const GameController* gc = GameController::instance;
    engine::Camera* cam = gc && gc->cam ? gc->cam->getComponent<engine::Camera>() : nullptr;
    const engine::Vec3 pos0 = gameObject().position();
    // Without a camera the coin waits in place for the flight time and is still counted.
    engine::Vec3 targetUpdate = pos0;
    if (cam) {
        targetUpdate = cam->viewportToWorldPoint(target);
        targetUpdate.z = pos0.z;  // the coin stays in its own depth
    }
    const engine::Vec3 d = targetUpdate - pos0;
    float t = 0;
    while (t < kFlightSeconds) {
        // t is in seconds but also serves as the share of the path, so at 0.5 the coin is halfway.
        gameObject().setPosition(pos0 + d * t);
        t += Component::time().fixedDeltaTime();
        co_await engine::waitPhysicsStep();
    }
    // The steps need not end exactly on the target, so the coin is placed there.
    gameObject().setPosition(targetUpdate);
    flying_ = false;
    if (CanvasScript::instance) CanvasScript::instance->updateTextCoins(value);
    if (SoundManager::instance) SoundManager::instance->playCoin();
    scene().pool().recycle(gameObject());
}

void Coin::dump(nlohmann::json& out) const {
    out["value"] = value;
    const auto* body = gameObject().getComponent<engine::Rigidbody>();
    out["kinematic"] = body != nullptr && body->isKinematic();
    out["flying"] = flying_;
}
