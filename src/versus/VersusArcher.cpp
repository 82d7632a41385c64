/*
 * Runs one archer of a two-player match. startRound resets the state and nocks an arrow; the pad's
 * signals then pose the bow, and a release launches the arrow in nocked_ and starts coIdle, which
 * nocks the next. Hits come in through the ArrowTarget to takeHit, which lowers hp and at zero
 * calls fall: the round stops, a ragdoll takes the archer's place and the object stays inactive
 * until startRound wakes it. gauge holds back the next shot, and inRound_ decides whether hits
 * count.
 */
#include "versus/VersusArcher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "enemy/PoseCopy.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "player/Arrow.h"
#include "player/ArrowTarget.h"
#include "player/LineBow.h"
#include "player/TouchPad.h"
#include "services/SoundManager.h"

namespace {

// The falling archer's push on its remains, times the hit's relative velocity (the
// campaign's archers fall the same way).
constexpr float kFallPush = 25;
// Seconds from a release to the next arrow in the hand.
constexpr float kNockDelay = 0.2f;

Arrow* arrowOf(const engine::Rigidbody* body) {
    return body ? body->gameObject().getComponent<Arrow>() : nullptr;
}

}  // namespace

void VersusArcher::onCreate() {
    // The callbacks hold a weak reference, so they do nothing once this archer is gone. They are
    // connected here and not in startRound, which would add another set each round.
    const engine::Weak<VersusArcher> self(this);
    if (pad) {
        pad->actPointerDown.connect([self] {
            if (VersusArcher* a = self.get()) a->onPointerDown();
        });
        pad->actPointerDrag.connect([self] {
            if (VersusArcher* a = self.get()) a->onPointerDrag();
        });
        pad->actPointerUp.connect([self] {
            if (VersusArcher* a = self.get()) a->onPointerUp();
        });
    }
    if (auto* target = gameObject().getComponent<ArrowTarget>()) {
        target->onHit = [self](const ArrowHit& hit) {
            if (VersusArcher* a = self.get()) a->takeHit(hit);
        };
    }
}

void VersusArcher::onUpdate() {
    if (gauge < 1) {
        gauge = std::min(1.0f, gauge + time().frameStep() / shot::kGaugeRefillSeconds);
    }
}

// ---- rounds ----

void VersusArcher::startRound(int fullHp, int attack, int defence) {
    engine::GameObject& self = gameObject();
    if (engine::GameObject* remains = remains_.get()) remains->destroy();
    remains_.reset();
    self.setActive(true);
    // A coShield still waiting from the last round would otherwise switch off a shield raised
    // early in this one.
    stopAllSequences();
    recycleStuckArrows();
    self.setPosition(standAt);
    self.setLocalScale({facing, 1, 1});
    hp0 = fullHp;
    hp = fullHp;
    atk = attack;
    def = defence;
    gauge = 1;
    dist = 0;
    shieldUsed = fireUsed = fireLit = false;
    shots = hits = 0;
    if (shield) shield->setActive(false);
    // An arrow that was not shot carries over, since nock does nothing while one is held, so its
    // fire has to be put out here.
    if (Arrow* held = arrowOf(nocked_.get())) held->removeEffectFire();
    hideMarkers();
    if (lineBow) lineBow->updateWhenIdle();
    if (animator) {
        animator->setEnabled(true);
        animator->play(idleClip);
    }
    nock();
    if (pad) {
        pad->touched = false;
        pad->gameObject().setActive(true);
    }
    inRound_ = true;
}

void VersusArcher::stopRound() {
    // From here takeHit ignores arrows still in flight.
    inRound_ = false;
    if (pad) {
        pad->touched = false;
        pad->gameObject().setActive(false);
    }
    hideMarkers();
    dist = 0;
    // An archer that has already fallen is inactive, and its bow and animator are left alone until
    // startRound.
    if (gameObject().activeInHierarchy()) {
        if (lineBow) lineBow->updateWhenIdle();
        if (animator) {
            animator->setEnabled(true);
            animator->crossFade(idleClip, 0.3f);
        }
    }
}

// Drops the aim without a shot; unlike stopRound it leaves the pad active and the round running.
void VersusArcher::cancelDrag() {
    if (pad) pad->touched = false;
    hideMarkers();
    dist = 0;
}

void VersusArcher::hideMarkers() {
    if (!pad) return;
    if (pad->p1) pad->p1->setActive(false);
    if (pad->p2) pad->p2->setActive(false);
}

// The second marker being visible is what counts as a drag, so onPointerUp has to ask this before
// it hides the markers.
bool VersusArcher::dragShown() const {
    return pad && pad->p2 && pad->p2->activeSelf();
}

// ---- powers ----

bool VersusArcher::raiseShield() {
    // One shield a round: only startRound clears shieldUsed. A refused press changes nothing.
    if (shieldUsed || !alive() || !shield) return false;
    shieldUsed = true;
    startSequence(coShield());
    return true;
}

engine::Sequence VersusArcher::coShield() {
    // Held weakly because the shield object could be destroyed during the wait.
    const engine::Weak<engine::GameObject> s(shield);
    if (engine::GameObject* o = s.get()) o->setActive(true);
    co_await engine::waitSeconds(kShieldSeconds);
    if (engine::GameObject* o = s.get()) o->setActive(false);
}

bool VersusArcher::shieldUp() const {
    return shield && shield->activeSelf();
}

bool VersusArcher::lightArrow() {
    // The power is spent only when there is an arrow to light; a press in the 0.2 s between a shot
    // and the next nock returns false and can be repeated.
    Arrow* held = arrowOf(nocked_.get());
    if (fireUsed || !alive() || !held) return false;
    fireUsed = true;
    fireLit = true;
    held->activeEffectFire(true);
    return true;
}

// ---- aiming and shooting: the campaign archer's rules ----

void VersusArcher::onPointerDown() {
    // A running animator would write over the arms that onPointerDrag poses; coIdle and the round
    // methods switch it on again.
    if (animator) animator->setEnabled(false);
}

void VersusArcher::onPointerDrag() {
    // While the gauge refills, the drag moves nothing and dist stays at the 0 left by the last
    // release.
    if (gauge < 1 || !pad || !pad->p1 || !pad->p2) return;
    const shot::Draw draw =
        shot::drawOf(pad->p2->localPosition() - pad->p1->localPosition(), facing < 0);
    dist = draw.length;
    shot::pose(arms, draw);
    if (engine::Rigidbody* body = nocked_.get()) {
        body->gameObject().setLocalPosition({shot::nockSlide(arms), 0, 0});
    }
    if (lineBow) lineBow->updateKhiKeoday();
}

void VersusArcher::onPointerUp() {
    // Decided before the lines below hide the markers and clear dist, since both feed the decision
    // and the strength of the shot.
    if (shot::releaseShoots(dragShown(), dist, gauge >= 1)) {
        shoot(shot::amplier(dist, gameObject().localScale().x));
    }
    hideMarkers();
    dist = 0;
    if (lineBow) lineBow->updateWhenIdle();
    // Runs after a release without a shot too; nock then finds the arrow still held and returns.
    startSequence(coIdle());
}

engine::Sequence VersusArcher::coIdle() {
    co_await engine::waitSeconds(kNockDelay);
    if (animator) {
        animator->setEnabled(true);
        animator->crossFade(idleClip, 0.8f);
    }
    nock();
}

void VersusArcher::nock() {
    if (nocked_ || !prefabArrow || !arms.nockHolder) return;
    engine::GameObject& arrow = scene().pool().spawn(*prefabArrow, arms.nockHolder->position(), 0);
    auto* body = arrow.getComponent<engine::Rigidbody>();
    // Kinematic while in the hand, so physics does not pull the arrow away from the holder it
    // hangs under.
    if (body) body->setKinematic(true);
    arrow.setParent(arms.nockHolder, true);
    arrow.setLocalRotation(180);
    const engine::Vec3 s = arrow.localScale();
    // The arrow's own x scale is made positive, so any mirroring comes from its parents, which
    // startRound flips through facing.
    arrow.setLocalScale({std::fabs(s.x), s.y, 1});
    nocked_ = body;
}

void VersusArcher::shoot(float amplier) {
    engine::Rigidbody* body = nocked_.get();
    if (!body) return;
    if (SoundManager::instance) SoundManager::instance->playArcherShoot();
    Arrow* arrow = arrowOf(body);
    if (arrow) arrow->flightLayer = flightLayer;
    shot::launch(*body, amplier);
    if (arrow) {
        arrow->startMoving();
        arrow->damage = atk;
    }
    // Letting go of the reference is what allows nock to spawn another arrow. The lit state leaves
    // with the arrow, while fireUsed stays set for the round.
    nocked_.reset();
    fireLit = false;
    gauge = 0;
    shots += 1;
}

// ---- hits and the fall ----

void VersusArcher::takeHit(const ArrowHit& hit) {
    if (!alive() || !inRound_) return;
    if (SoundManager* sound = SoundManager::instance) {
        if (hit.head) {
            sound->playHeadShot();
        } else {
            sound->playH2();
        }
    }
    hits += 1;
    LOG_DEBUG("versus: player %d hit on %s for %d", side + 1,
              hit.part ? hit.part->name().c_str() : "?", hit.damage);
    // Defence comes off first, and the result is kept between 0 and the hp left: damage 30 against
    // defence 5 with 20 hp takes 20, not 25, and damage 3 takes 0 though it still counts as a hit.
    const int taken = std::min(std::max(hit.damage - def, 0), hp);
    hp -= taken;
    // Called with hp already lowered and before fall, so on the last hit onHurt comes ahead of
    // onFallen.
    if (onHurt) onHurt(*this, taken, hit.head);
    if (hp <= 0) fall(hit.relativeVelocity);
}

void VersusArcher::recycleStuckArrows() {
    // The nocked arrow hangs under the archer as well, so the search finds it among the stuck
    // ones; it has to be told apart and kept.
    const engine::GameObject* held = nocked_ ? &nocked_->gameObject() : nullptr;
    std::vector<Arrow*> stuck = gameObject().getComponentsInChildren<Arrow>();
    for (Arrow* a : stuck) {
        if (&a->gameObject() != held) a->myRecycle();
    }
}

void VersusArcher::fall(engine::Vec2 push) {
    hp = 0;
    stopRound();
    recycleStuckArrows();
    engine::GameObject& self = gameObject();
    if (ragdoll && self.child(0)) {
        engine::GameObject& remains = scene().instantiate(*ragdoll, self.position(), 0);
        pose::copyTree(*self.child(0), remains);
        remains.setPosition(self.position());
        // The archer's scale carries its facing, so the remains lie mirrored the same way.
        remains.setLocalScale(self.localScale());
        remains_ = &remains;
        engine::GameObject* thrown = remains.child(0);
        if (auto* body = thrown ? thrown->getComponent<engine::Rigidbody>() : nullptr) {
            body->addForce(push * kFallPush, engine::ForceMode::Force);
            engine::Random& rnd = random();
            const int a = rnd.range(-3, 3);
            const int b = rnd.range(3, 5);
            // b is at least 3, so the body is always thrown upward; a = -2 and b = 4 give a
            // velocity of (-10, 20).
            body->setVelocity({static_cast<float>(a) * 5.0f, static_cast<float>(b) * 5.0f});
            body->setAngularVelocity(static_cast<float>(rnd.range(-90, 90)));
        }
    }
    self.setActive(false);
    // Comes last, when hp is 0, the remains are in place and the archer is hidden, so the listener
    // sees a finished fall.
    if (onFallen) onFallen(*this);
}

void VersusArcher::dump(nlohmann::json& out) const {
    out["side"] = side;
    out["hp"] = hp;
    out["hp0"] = hp0;
    out["atk"] = atk;
    out["def"] = def;
    out["gauge"] = gauge;
    out["dist"] = dist;
    out["shots"] = shots;
    out["hits"] = hits;
    out["shieldUsed"] = shieldUsed;
    out["shieldUp"] = shieldUp();
    out["fireUsed"] = fireUsed;
    out["nocked"] = static_cast<bool>(nocked_);
}
