/*
 * Runs one enemy arrow from the bow to its removal, as an object the pool can hand out again.
 * onEnable readies it as a held arrow, startMoving launches it and starts the removal timer,
 * onUpdate turns it along its velocity, and onCollisionBegin makes it bounce off, do damage or
 * stick. life_ and launched_ tell a fresh handout from a mere re-show, while isMoving stops the
 * turning after a hit and isTakeDamage keeps one flight from doing damage twice.
 */
#include "enemy/ArrowEnemy.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "data/DataBow.h"
#include "data/Layers.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ObjectPool.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteCatalogue.h"
#include "engine/SpriteRenderer.h"
#include "engine/TrailRenderer.h"
#include "player/ArcherMan.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"
#include "world/CollideSawCheck.h"

void ArrowEnemy::onCreate() {
    rig = gameObject().getComponent<engine::Rigidbody>();
    fixedJoint = gameObject().getComponent<engine::FixedJoint>();
    collider_ = gameObject().getComponent<engine::Collider>();
    trailRender = gameObject().getComponentInChildren<engine::TrailRenderer>(true);
    bloodSpray_ = particleBlood ? particleBlood->getComponent<engine::ParticleSystem>() : nullptr;
    // Sticking replaces the mass, so the original is kept here for startNextLife to restore.
    flightMass_ = rig ? rig->mass() : 0;
    life_ = gameObject().life();
    if (fixedJoint) fixedJoint->setEnabled(false);
    isMoving = true;
    hideTrail();
    drawIndexBow();
}

void ArrowEnemy::drawIndexBow() {
    indexBow = random().range(0, dataBow ? static_cast<int>(dataBow->arrInfoBow.size()) : 0);
}

void ArrowEnemy::onEnable() {
    // A changed life count means the pool has handed the arrow out anew. With the same count and
    // no launch yet, it is only readied again as a held arrow and keeps its bow index.
    if (gameObject().life() != life_) {
        startNextLife();
    } else if (launched_) {
        // Shown again after its launch: it was hidden with what it stuck in (a ramp going
        // back to the pool, whose reuse shows it again) before its removal came. It goes now.
        myRecycle();
        return;
    }
    // On the Coin layer the arrow touches ramps only, so it can't hit either archer while held.
    setFlightLayer(Layers::Coin);
    isMoving = false;
    hideTrail();
    if (fixedJoint) {
        fixedJoint->setEnabled(false);
        fixedJoint->setConnectedBody(nullptr);
    }
    isTakeDamage = false;
    if (particleBlood) particleBlood->setActive(false);
    if (collider_) collider_->setEnabled(true);
    // Drops a removal timer still pending, which would otherwise take the arrow away while it is
    // held.
    stopAllSequences();
}

void ArrowEnemy::setFlightLayer(int layer) {
    gameObject().setLayer(layer);
    if (engine::GameObject* c0 = gameObject().child(0)) c0->setLayer(layer);
}

void ArrowEnemy::hideTrail() {
    if (!trailRender) return;
    trailRender->emitting = false;
    trailRender->clear();
    trailRender->setEnabled(false);
}

void ArrowEnemy::startMoving() {
    launched_ = true;
    setFlightLayer(Layers::ArrowEnemy);
    if (trailRender) {
        trailRender->clear();
        trailRender->emitting = true;
        trailRender->setEnabled(true);
    }
    isMoving = true;
    // The delay counts from the launch, not from the hit, so an arrow that sticks late stays there
    // for less time.
    startSequence(delayRecycle(kRemoveDelay));
}

engine::Sequence ArrowEnemy::delayRecycle(float seconds) {
    co_await engine::waitSeconds(seconds);
    scene().pool().recycle(gameObject());
    // Comes last because this coroutine is itself one of the sequences being stopped.
    stopAllSequences();
}

void ArrowEnemy::startNextLife() {
    // Handed out again by the pool: as it was made, with the same draws from the random
    // source a new arrow's creation makes (its blood's seed, then the bow index).
    life_ = gameObject().life();
    launched_ = false;
    if (rig && flightMass_ > 0) rig->setMass(flightMass_);
    if (bloodSpray_) bloodSpray_->reseed();
    drawIndexBow();
}

void ArrowEnemy::myRecycle() {
    stopAllSequences();
    scene().pool().recycle(gameObject());
}

void ArrowEnemy::setArrowTyep(int index) {
    if (!dataBow || !spriteRenderArrow) return;
    if (index < 0 || index >= static_cast<int>(dataBow->arrInfoBow.size())) return;
    spriteRenderArrow->sprite = runtime().system<engine::SpriteCatalogue>().find(
        dataBow->arrInfoBow[static_cast<size_t>(index)].spriteArrow);
}

void ArrowEnemy::onUpdate() {
    if (!isMoving || !rig) return;
    const engine::Vec2 v = rig->velocity();
    float vx = v.x;
    // Keeps the divisor away from zero: velocity (0, 5) gives 5 / 0.01 = 500, about 89.9 degrees.
    if (std::fabs(v.x) < 0.01f) vx = v.x < 0 ? -0.01f : 0.01f;
    // atan yields only -90 to 90 degrees, so the angle follows the line of flight, not its
    // direction: (-10, 10) and (10, -10) both give -45.
    gameObject().setRotation(std::atan(v.y / vx) * 57.29578f);
}

void ArrowEnemy::onCollisionBegin(const engine::Collision& collision) {
    hideTrail();
    engine::GameObject* hit = collision.gameObject;
    if (!hit || !rig) return;
    const std::string& name = hit->name();

    if (name.find("PShield") != std::string::npos) {
        if (SoundManager::instance) SoundManager::instance->playHitMetal();
        rig->setKinematic(false);
        rig->addTorque(random().range(-10.0f, 10.0f));
        // The incoming speed is cancelled first, so the bounce comes from the force alone: a
        // normal of (1, 0) gives (15, 15).
        rig->setVelocity({0, 0});
        const engine::Vec2 n = collision.contacts[0].normal;
        rig->addForce((n + engine::Vec2{0, 1}) * 15.0f, engine::ForceMode::Force);
        if (collider_) collider_->setEnabled(false);
        // Stops onUpdate from overriding the spin given by the torque.
        isMoving = false;
        isTakeDamage = true;
        return;
    }

    if (CollideSawCheck::isBlade(*hit)) {
        if (SoundManager::instance) SoundManager::instance->playHitMetal();
        // The blade flings it off (CollideSawCheck): no weld, no damage.
        if (collider_) collider_->setEnabled(false);
        isMoving = false;
        isTakeDamage = true;
        return;
    }

    // Later contacts skip the damage and its sounds but still go on to the weld below.
    if (!isTakeDamage) {
        isTakeDamage = true;
        if (auto* archer = hit->root().getComponent<ArcherMan>()) {
            if (particleBlood) particleBlood->setActive(true);
            if (name.find("head") != std::string::npos) {
                if (CanvasScript::instance) {
                    CanvasScript::instance->showHeadShotEffect(hit->position().xy());
                }
                archer->takeDamage(collision.relativeVelocity, kHeadDamage);
                if (SoundManager::instance) SoundManager::instance->playHeadShot();
            } else {
                archer->takeDamage(collision.relativeVelocity, kBodyDamage);
            }
            archer->addToListArrow(this);
        } else if (SoundManager* sm = SoundManager::instance) {
            // A ramp or a wooden bar; the chain rings.
            if (CollideSawCheck::isMetal(*hit)) {
                sm->playHitMetal();
            } else {
                sm->playHitWood();
            }
        }
    }

    // Stick, on every contact but the shield's.
    if (fixedJoint) {
        fixedJoint->setEnabled(true);
        fixedJoint->setConnectedBody(collision.rigidbody);
        fixedJoint->setFrequency(kStickFrequency);
    }
    const engine::Vec2 v = rig->velocity();
    rig->setMass(kStuckMass);
    if (collision.rigidbody) {
        // Passes the blow on to the struck body at the contact point: an arrow velocity of (-8, 1)
        // pushes with (-80, 10).
        collision.rigidbody->addForceAtPosition(v * 10.0f, collision.contacts[0].point);
    }
    // As a child the arrow is hidden and shown with what it struck, which is how onEnable can meet
    // an arrow already launched.
    gameObject().setParent(hit);
    isMoving = false;
    hideTrail();
}

void ArrowEnemy::dump(nlohmann::json& out) const {
    out["isMoving"] = isMoving;
    out["isTakeDamage"] = isTakeDamage;
    out["layer"] = runtime().config().layers.layerName(gameObject().layer());
    // Read from the joint, so an arrow knocked away by a shield or blade reports false.
    out["stuck"] = fixedJoint != nullptr && fixedJoint->enabled();
    out["colliderOn"] = collider_ != nullptr && collider_->enabled();
    if (rig) {
        const engine::Vec2 v = rig->velocity();
        out["velocity"] = {v.x, v.y};
    }
}
