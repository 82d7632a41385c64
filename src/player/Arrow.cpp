#include "player/Arrow.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "data/Layers.h"
#include "enemy/Enemy.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"
#include "engine/TrailRenderer.h"
#include "player/ArrowTarget.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"
#include "world/CollideSawCheck.h"

namespace {

// Degrees per radian, as the turn along the path uses it.
constexpr float kDegPerRad = 57.29578f;
// Below this x speed the turn treats the arrow as moving at it (no division by zero).
constexpr float kMinSpeedX = 0.01f;
// How far the point sinks into what it sticks in, world units.
constexpr float kSinkDepth = 0.14f;
// Head hits deal ten times the damage.
constexpr int kHeadFactor = 10;

bool nameHas(const engine::GameObject& o, const char* part) {
    return o.name().find(part) != std::string::npos;
}

}  // namespace

void Arrow::onCreate() {
    rig = gameObject().getComponent<engine::Rigidbody>();
    fixedJoint = gameObject().getComponent<engine::FixedJoint>();
    trailRender = gameObject().getComponentInChildren<engine::TrailRenderer>(true);
    collider_ = gameObject().getComponent<engine::Collider>();
    hideTrail();
    if (fixedJoint) fixedJoint->setEnabled(false);
    isMoving = false;
    if (particleEff) particleEff->stop();
    if (particleFire) particleFire->setActive(false);
}

void Arrow::onEnable() {
    // A launched arrow shown again in the same life was hidden with what it stuck in (a
    // ramp back in its pool, shown again): a leftover. One the pool hands out is a new life.
    const bool newLife = gameObject().life() != life_;
    life_ = gameObject().life();
    const bool leftover = launched_ && !newLife;
    launched_ = false;
    setFlightLayer(Layers::Coin);
    flightLayer = Layers::Arrow;
    if (rig) rig->setMass(kFlightMass);
    firedamage = 0;
    isMoving = false;
    hideTrail();
    if (trailRender) trailRender->clear();
    if (particleFire) particleFire->setActive(false);
    if (fixedJoint) {
        fixedJoint->setEnabled(false);
        fixedJoint->setConnectedBody(nullptr);
    }
    isTakeDamage = false;
    if (particleBlood) particleBlood->setActive(false);
    // The mark of an earlier hit must not come back with a fresh arrow.
    if (engine::GameObject* mark = gameObject().child(1)) mark->setActive(false);
    if (particleEff) particleEff->stop(true);
    if (collider_) collider_->setEnabled(true);
    stopAllSequences();
    if (leftover) {
        if (rig) rig->setKinematic(true);
        startSequence(recycleNextFrame());
    }
}

engine::Sequence Arrow::recycleNextFrame() {
    // Not from inside the enable hook: the object is being shown right now.
    co_await engine::waitNextFrame();
    myRecycle();
}

void Arrow::setFlightLayer(int layer) {
    gameObject().setLayer(layer);
    if (engine::GameObject* part = gameObject().child(0)) part->setLayer(layer);
}

void Arrow::hideTrail() {
    if (trailRender) trailRender->setEnabled(false);
}

void Arrow::startMoving() {
    stopAllSequences();
    launched_ = true;
    setFlightLayer(flightLayer);
    if (trailRender) trailRender->setEnabled(true);
    if (particleEff) particleEff->play();
    isMoving = true;
    startSequence(delayRecycle(kRecycleDelay));
}

engine::Sequence Arrow::delayRecycle(float seconds) {
    co_await engine::waitSeconds(seconds);
    scene().pool().recycle(gameObject());
    stopAllSequences();
}

void Arrow::myRecycle() {
    stopAllSequences();
    scene().pool().recycle(gameObject());
}

void Arrow::setDamage(int value) {
    damage = value;
}

void Arrow::activeEffectFire(bool flag) {
    firedamage = kFireDamage;
    if (particleFire) particleFire->setActive(flag);
}

void Arrow::removeEffectFire() {
    firedamage = 0;
    if (particleFire) particleFire->setActive(false);
}

void Arrow::onUpdate() {
    if (!isMoving || !rig) return;
    const engine::Vec2 v = rig->velocity();
    float vx = v.x;
    if (std::fabs(vx) < kMinSpeedX) vx = (v.x < 0 ? -1.0f : 1.0f) * kMinSpeedX;
    // The one-argument arctangent keeps the angle within (-90, 90): which way the arrow
    // points along its path is carried by its x scale, not by its rotation.
    gameObject().setRotation(std::atan(v.y / vx) * kDegPerRad);
}

void Arrow::onCollisionBegin(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    // An arrow still in the hand touches nothing: a coin bouncing off it must not carry it
    // away (welded, weightless) and leave the archer without a proper arrow.
    if (!launched_) return;
    hideTrail();
    if (collider_) collider_->setEnabled(false);

    if (nameHas(*other, "EShield") || nameHas(*other, "PShield")) {
        if (SoundManager::instance) SoundManager::instance->playHitMetal();
        // Knocked off a shield: it tumbles away through everything (its collider is off)
        // until the recycle takes it.
        if (rig) {
            rig->setKinematic(false);
            rig->addTorque(random().range(-5.0f, 5.0f));
            rig->setVelocity({0, 0});
            const engine::Vec2 n =
                collision.contacts.empty() ? engine::Vec2{0, 0} : collision.contacts[0].normal;
            rig->addForce((n + engine::Vec2{0, 1}) * 5.0f, engine::ForceMode::Force);
        }
        isMoving = false;
        isTakeDamage = true;
        if (particleEff) particleEff->stop();
        return;
    }

    if (CollideSawCheck::isBlade(*other)) {
        if (SoundManager::instance) SoundManager::instance->playHitMetal();
        // The blade flings it off (CollideSawCheck): no weld, no damage.
        isMoving = false;
        isTakeDamage = true;
        if (particleEff) particleEff->stop();
        return;
    }

    if (!isTakeDamage) {
        isTakeDamage = true;
        if (Enemy* enemy = other->root().getComponent<Enemy>()) {
            if (particleBlood) particleBlood->setActive(true);
            const engine::Vec3 vel{collision.relativeVelocity.x, collision.relativeVelocity.y, 0};
            CanvasScript* screen = CanvasScript::instance;
            if (nameHas(*other, "head")) {
                LOG_DEBUG("head shot");
                const engine::Vec3 at = other->position();
                if (screen) screen->showHeadShotEffect({at.x, at.y});
                enemy->takeDamage(vel, (damage + firedamage) * kHeadFactor);
                if (screen) screen->updateScore(damage * 3);
                if (SoundManager::instance) SoundManager::instance->playHeadShot();
            } else {
                enemy->takeDamage(vel, damage + firedamage);
                if (screen) screen->updateScore(damage + firedamage);
            }
            if (engine::GameObject* mark = gameObject().child(1)) mark->setActive(true);
            enemy->addToListArrow(this);
        } else if (ArrowTarget* target = other->root().getComponent<ArrowTarget>()) {
            if (particleBlood) particleBlood->setActive(true);
            const bool head = nameHas(*other, "head");
            const int dealt = (damage + firedamage) * (head ? kHeadFactor : 1);
            target->hit({other, collision.relativeVelocity, dealt, head});
            if (engine::GameObject* mark = gameObject().child(1)) mark->setActive(true);
        } else if (SoundManager* sm = SoundManager::instance) {
            // A ramp or a wooden bar; the chain rings.
            if (CollideSawCheck::isMetal(*other)) {
                sm->playHitMetal();
            } else {
                sm->playHitWood();
            }
        }
        // Stick where it hit. Without a body on the other side the joint holds it to the
        // world at its place.
        if (fixedJoint) {
            fixedJoint->setEnabled(true);
            fixedJoint->setConnectedBody(collision.rigidbody);
            fixedJoint->setFrequency(kStickFrequency);
        }
        if (rig) rig->setMass(kStuckMass);
        if (collision.rigidbody && rig && !collision.contacts.empty()) {
            collision.rigidbody->addForceAtPosition(
                rig->velocity() * 10.0f, collision.contacts[0].point, engine::ForceMode::Force);
        }
        // The point goes in a little, along the flight, before the weld is made.
        const engine::Vec2 along = collision.relativeVelocity.normalized();
        gameObject().setPosition(gameObject().position() +
                                 engine::Vec3{along.x, along.y, 0} * kSinkDepth);
        gameObject().setParent(other, true);
    }
    isMoving = false;
    hideTrail();
    if (particleEff) particleEff->stop();
}

void Arrow::dump(nlohmann::json& out) const {
    out["isMoving"] = isMoving;
    out["isTakeDamage"] = isTakeDamage;
    out["damage"] = damage;
    out["firedamage"] = firedamage;
}
