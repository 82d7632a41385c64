/*
 * Drives the player's archer from touch pad events, enemy hits and calls from the level. A drag
 * poses the arms and slides the nocked arrows; a release may launch them, and the idle sequence
 * then nocks the next one from the pool. At 0 health a ragdoll takes the archer's place and its
 * sequences stop, but the move under way stays recorded so that the revival can start it again.
 * Hops and runs are coroutines that make their callback at the end, which is how the level learns
 * that the archer has arrived.
 */
#include "player/ArcherMan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/DataBow.h"
#include "enemy/ArrowEnemy.h"
#include "enemy/PoseCopy.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "player/Arrow.h"
#include "player/LineBow.h"
#include "player/ShotRules.h"
#include "player/TouchPad.h"
#include "services/SoundManager.h"
#include "ui/AimCue.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace {

// The sprite set that dresses the player's archer.
constexpr size_t kPlayerSkin = 9;
// The shield is the archer's child 2.
constexpr size_t kShieldChild = 2;
// The dying archer's push on its ragdoll, times the hit's relative velocity.
constexpr float kDeathPush = 25;
// The full-health booster's number: a damage of -1000 reads as a heal of 1000.
constexpr int kHealShown = -1000;

// Seconds lit arrows keep burning in the rain while still nocked.
constexpr float kRainFireSeconds = 2;

// A missing canvas or gauge picture counts as full, so shooting is not blocked in a scene without
// them.
bool gaugeFull() {
    const CanvasScript* cs = CanvasScript::instance;
    return !cs || !cs->imgFillProcess || cs->imgFillProcess->fillAmount >= 1;
}

Arrow* arrowOf(const engine::Weak<engine::Rigidbody>& body) {
    return body ? body->gameObject().getComponent<Arrow>() : nullptr;
}

const BowInfo* currentBowOf(const DataBow* data) {
    if (!data || data->currentBow < 0 ||
        data->currentBow >= static_cast<int>(data->arrInfoBow.size())) {
        return nullptr;
    }
    return &data->arrInfoBow[static_cast<size_t>(data->currentBow)];
}

}  // namespace

void ArcherMan::onCreate() {
    rescuredHero = false;
    instance = this;
    if (const BowInfo* bow = currentBowOf(dataBow)) {
        // The bow's health is added to the base, so a base of 100 and a bow of 20 give 120. Only
        // the maximum changes here; hp stays as it is until one of the health setters runs, and
        // takeDamage ignores hits while it is 0.
        hp0 += bow->hp;
        def = bow->def;
        atk = bow->atk;
    }
    animator = gameObject().getComponent<engine::Animator>();
    rg2DEx = {};
    if (TouchPad* pad = TouchPad::Instance) {
        // Never removed; the handle keeps a pad that outlives the archer from calling it.
        const engine::Weak<ArcherMan> self(this);
        pad->actPointerDown.connect([self] {
            if (ArcherMan* man = self.get()) man->onPointerDownPad();
        });
        pad->actPointerDrag.connect([self] {
            if (ArcherMan* man = self.get()) man->onPointerDragPad();
        });
        pad->actPointerUp.connect([self] {
            if (ArcherMan* man = self.get()) man->onPointerUpPad();
        });
        pad->actPointerCancel.connect([self] {
            if (ArcherMan* man = self.get()) man->onPointerCancelPad();
        });
    }
    LOG_DEBUG("current skin bow %d", dataBow ? dataBow->currentBow : -1);
    listArrow.clear();
}

void ArcherMan::onStart() {
    const GameController* gc = GameController::instance;
    if (gc && gc->skinEnemy.size() > kPlayerSkin && gc->skinEnemy[kPlayerSkin]) {
        Skin* skin = gameObject().getComponent<Skin>();
        SkinEnemy* set = gc->skinEnemy[kPlayerSkin]->getComponent<SkinEnemy>();
        if (skin) skin->setSkin(set, gameObject().position());
    }
    startSequence(playIdleState());
    if (animator) animator->play("PrepareShoot");
    gameObject().setLocalScale({-1, 1, 1});
}

void ArcherMan::onDestroy() {
    // Cleared only if it still points here: another archer created before this one goes has
    // already put itself in its place.
    if (instance == this) instance = nullptr;
}

engine::Sequence ArcherMan::playIdleState() {
    co_await engine::waitSeconds(0.2f);
    if (animator) {
        animator->setEnabled(true);
        animator->crossFade("idle", 0.8f);
    }
    prepareArrow();
}

void ArcherMan::prepareArrow() {
    // A full slot is left alone, so the idle sequence can run after any release, shot or not,
    // without nocking a second arrow over the first.
    if (rg2D || !prefabArrow || !posLHand) return;
    engine::GameObject& arrow = scene().pool().spawn(*prefabArrow, posLHand->position(), 0);
    rg2D = arrow.getComponent<engine::Rigidbody>();
    // Kinematic while in the hand, so that physics does not pull the arrow away from its parent.
    if (rg2D) rg2D->setKinematic(true);
    arrow.setParent(posLHand, true);
    arrow.setLocalRotation(180);
    const engine::Vec3 s = arrow.localScale();
    // The x scale is made positive, so the arrow's mirroring comes from its parents and not from a
    // sign of its own.
    arrow.setLocalScale({std::fabs(s.x), s.y, 1});
}

engine::Rigidbody* ArcherMan::nockAt(engine::GameObject& holder) {
    engine::GameObject& arrow = scene().pool().spawn(*prefabArrow, holder.position(), 0);
    auto* body = arrow.getComponent<engine::Rigidbody>();
    if (body) body->setKinematic(true);
    arrow.setParent(&holder, true);
    arrow.setLocalScale({1, 1, 1});
    arrow.setLocalRotation(180);
    return body;
}

void ArcherMan::prepareTripleArrow() {
    if (!prefabArrow) return;
    // Each slot is tested by itself, so a main arrow already nocked stays and a repeated call adds
    // nothing. The extras are filled in order, which shoot() relies on.
    if (!rg2D && posLHand) rg2D = nockAt(*posLHand);
    if (!rg2DEx[0] && posLHand2) rg2DEx[0] = nockAt(*posLHand2);
    if (!rg2DEx[1] && posLHand3) rg2DEx[1] = nockAt(*posLHand3);
    haveTripleArrow = true;
}

void ArcherMan::setFireArrow() {
    isFiring = true;
    for (const auto* slot : {&rg2D, &rg2DEx[0], &rg2DEx[1]}) {
        if (Arrow* a = arrowOf(*slot)) a->activeEffectFire(true);
    }
    // Rain is looked at once, when the arrows are lit; rain that starts later does not start this
    // timer.
    if (GameController::instance && GameController::instance->isRaining) {
        startSequence(coFireExpiry());
    }
}

engine::Sequence ArcherMan::coFireExpiry() {
    co_await engine::waitSeconds(kRainFireSeconds);
    isFiring = false;
    // Only what is still in the hand goes out; arrows already shot burn on.
    for (const auto* slot : {&rg2D, &rg2DEx[0], &rg2DEx[1]}) {
        if (Arrow* a = arrowOf(*slot)) a->removeEffectFire();
    }
}

void ArcherMan::updateNewInfo() {
    if (const BowInfo* bow = currentBowOf(dataBow)) {
        def = bow->def;
        atk = bow->atk;
    }
}

// ---- aiming and shooting ----

void ArcherMan::onPointerDownPad() {
    // The animator would write its own pose over the bones that the drag turns, so it is off from
    // the press until the idle sequence or a cancel turns it on again.
    if (animator) animator->setEnabled(false);
}

void ArcherMan::onPointerDragPad() {
    const CanvasScript* cs = CanvasScript::instance;
    // Until the gauge is full a drag neither turns the arms nor changes dist.
    if (!gaugeFull() || !cs || !cs->p1 || !cs->p2) return;
    const shot::Draw draw =
        shot::drawOf(cs->p2->localPosition() - cs->p1->localPosition(), isLeftRight);
    dist = draw.length;
    const shot::Arms arms{boneKhuutay, boneBow, ik01, ik00, posLHand, posRHand};
    shot::pose(arms, draw);
    if (!rg2D) return;
    // The slide is worked out from the arms, so it comes after they are posed. The nocked arrows
    // share the same offset along their hands' x axes and move together with the string.
    const float m = shot::nockSlide(arms);
    rg2D->gameObject().setLocalPosition({m, 0, 0});
    if (rg2DEx[0]) {
        for (const auto& extra : rg2DEx) {
            if (extra) extra->gameObject().setLocalPosition({m, 0, 0});
        }
    }
    if (lineBow) lineBow->updateKhiKeoday();
}

void ArcherMan::onPointerUpPad() {
    CanvasScript* cs = CanvasScript::instance;
    const bool p2Shown = cs && cs->p2 && cs->p2->activeSelf();
    if (shot::releaseShoots(p2Shown, dist, gaugeFull())) {
        cs->startSequence(cs->coShowEffect());
        // The sign of the x scale carries the facing into the force: by the rule of a quarter per
        // unit of draw, a draw of 120 gives 30 at scale 1 and -30 at scale -1.
        shoot(shot::amplier(dist, gameObject().localScale().x));
    } else if (p2Shown && cs->aimCue) {
        // A drag let go of that shot nothing says why, where the finger was.
        cs->aimCue->releaseNotShot(gaugeFull() ? AimCue::Miss::TooShort : AimCue::Miss::NotReady,
                                   cs->p2->localPosition());
    }
    // Hidden only now, because the tests above read whether p2 is showing and where it is.
    if (cs && cs->p1) cs->p1->setActive(false);
    if (cs && cs->p2) cs->p2->setActive(false);
    if (lineBow) lineBow->updateWhenIdle();
    startSequence(playIdleState());
}

void ArcherMan::onPointerCancelPad() {
    if (lineBow) lineBow->updateWhenIdle();
    // Straight back to the idle pose: a hop that starts in the same frame plays its own.
    if (animator) {
        animator->setEnabled(true);
        animator->crossFade("idle", 0.8f);
    }
}

void ArcherMan::launch(engine::Rigidbody& body, float amplier) {
    shot::launch(body, amplier);
    if (Arrow* a = body.gameObject().getComponent<Arrow>()) {
        a->startMoving();
        // Written at each launch, so an arrow in flight keeps the attack it was shot with when the
        // bow changes, and a pooled arrow does not keep an older value.
        a->damage = atk;
    }
}

void ArcherMan::shoot(float amplier) {
    // The main arrow decides: without it the extras stay in the hand as well.
    if (!rg2D) return;
    haveTripleArrow = false;
    isFiring = false;
    if (SoundManager::instance) SoundManager::instance->playArcherShoot();
    launch(*rg2D, amplier);
    // Emptying the slot lets prepareArrow nock the next arrow, and keeps a running rain timer from
    // putting out one already shot.
    rg2D.reset();
    for (auto& extra : rg2DEx) {
        // The extras are nocked first to last, so the first empty slot ends the volley.
        if (!extra) break;
        launch(*extra, amplier);
        extra.reset();
    }
}

// ---- health, shield, death and revival ----

void ArcherMan::takeDamage(engine::Vec2 dir, int damage) {
    LOG_DEBUG("player hp %d", hp);
    if (hp <= 0) return;  // dead, or play has not started
    if (SoundManager::instance) SoundManager::instance->playH2();
    const int level = GameController::instance ? GameController::instance->currentLevel : 0;
    // With damage 30, level 3 and defence 10 this takes 26. An archer with 20 health left then
    // adds 20 to hpLost, ends at 0, and the canvas is still given 26 to show.
    const int taken = std::max(damage + 2 * level - def, 0);
    hpLost += std::min(taken, hp);
    hp -= taken;
    engine::GameObject& self = gameObject();
    if (hp <= 0) {
        hp = 0;
        // This must come before the archer is hidden: arrows under an inactive parent are not
        // active in the hierarchy and would be skipped.
        recycleAllArrowChildren();
        // The ragdoll is built while the archer still stands in its last pose, since that pose is
        // copied. It can be null without a template, and then the push is left out.
        rigRagdoll = makeRagdoll();
        self.setActive(false);
        if (engine::Rigidbody* body = rigRagdoll.get()) {
            body->addForce(dir * kDeathPush, engine::ForceMode::Force);
            engine::Random& rnd = random();
            const int a = rnd.range(-3, 3);
            const int b = rnd.range(3, 5);
            // The whole numbers are scaled by 5: picks of 2 and 4 give a speed of 10 sideways and
            // 20 up.
            body->setVelocity({static_cast<float>(a) * 5.0f, static_cast<float>(b) * 5.0f});
            body->setAngularVelocity(static_cast<float>(rnd.range(-90, 90)));
        }
        if (TouchPad::Instance) TouchPad::Instance->gameObject().setActive(false);
        // A run or a hop in progress ends here: the level driver is not called back.
        stopAllSequences();
        if (CanvasScript* cs = CanvasScript::instance) {
            if (rescuredHero) {
                // Started on the canvas and not on the archer, which is inactive by now. The first
                // death offers the rescue and a later one ends the game; onCreate resets that
                // choice.
                cs->startSequence(cs->coShowGameOver());
            } else {
                rescuredHero = true;
                cs->startSequence(cs->coShowRescureMyMan());
            }
        }
        if (GameController::instance) GameController::instance->enableColliderRampBottomDelay();
    }
    if (CanvasScript::instance) {
        const float percent = hp0 != 0 ? static_cast<float>(hp) / static_cast<float>(hp0) : 0.0f;
        CanvasScript::instance->showEffectTextTakeHPPlayer(self.position(), percent, taken);
    }
}

void ArcherMan::addToListArrow(ArrowEnemy* arrow) {
    // Entries gone, or recycled and shot again since, make room first.
    engine::addPruned(listArrow, arrow);
}

void ArcherMan::recycleAllArrowChildren() {
    // The list is kept: an entry already gone, or recycled and shot again since, reads
    // empty; one that is hidden or has not hurt is left alone.
    for (const engine::LifeRef<ArrowEnemy>& entry : listArrow) {
        ArrowEnemy* arrow = entry.get();
        if (arrow && arrow->gameObject().activeInHierarchy() && arrow->isTakeDamage) {
            arrow->myRecycle();
        }
    }
}

engine::Rigidbody* ArcherMan::makeRagdoll() {
    engine::GameObject& self = gameObject();
    const engine::Vec3 scale = self.localScale();
    // There is one ragdoll for each facing, and the sign of the x scale picks it.
    const engine::Template* tpl = scale.x > 0 ? prefabsRagoll : prefabsRagoll2;
    if (!tpl) return nullptr;
    engine::GameObject& ragdoll = scene().instantiate(*tpl, self.position(), 0);
    dequyCopyTransform(self.child(0), &ragdoll);
    // The copy also writes to the ragdoll's root, giving it the pose of the archer's child 0, so
    // the root's place and mirrored scale are set again afterwards.
    ragdoll.setPosition(self.position());
    ragdoll.setLocalScale(scale);
    engine::GameObject* thrown = ragdoll.child(0);
    return thrown ? thrown->getComponent<engine::Rigidbody>() : nullptr;
}

void ArcherMan::dequyCopyTransform(engine::GameObject* a, engine::GameObject* b) {
    if (a && b) pose::copyTree(*a, *b);
}

void ArcherMan::copyTransform(engine::GameObject* a, engine::GameObject* b) {
    if (a && b) pose::copyNode(*a, *b);
}

void ArcherMan::continueMyMan() {
    hp = hp0;
    // The archer must be active before the move resumes below, because jumpToTarget returns at
    // once for an inactive one.
    gameObject().setActive(true);
    if (TouchPad::Instance) TouchPad::Instance->gameObject().setActive(true);
    if (engine::Rigidbody* body = rigRagdoll.get()) {
        LOG_DEBUG("destroy ragdoll");
        // The whole instance: its thrown part alone would leave the legs lying there.
        body->gameObject().root().destroy();
    }
    // A hop or run the death cut short goes on from here: without it the next enemy would
    // never come and the revived archer would stand on an empty ramp for good.
    if (moveUnderWay_) {
        // Moved out before the call, because the call assigns moveUnderWay_ anew; run in place, it
        // would destroy its own captures while still using them.
        const std::function<void()> resume = std::move(moveUnderWay_);
        moveUnderWay_ = nullptr;
        resume();
    }
}

void ArcherMan::fullHP() {
    hp = hp0;
    if (CanvasScript::instance) {
        CanvasScript::instance->showEffectTextTakeHPPlayer(gameObject().position(), 1, kHealShown);
    }
}

engine::Sequence ArcherMan::coActiveShield() {
    // Held weakly across the wait, since the shield may be destroyed during those five seconds.
    const engine::Weak<engine::GameObject> shield(gameObject().child(kShieldChild));
    if (engine::GameObject* s = shield.get()) s->setActive(true);
    co_await engine::waitSeconds(5);
    if (engine::GameObject* s = shield.get()) s->setActive(false);
}

void ArcherMan::activeShield() {
    startSequence(coActiveShield());
}

void ArcherMan::disableShield() {
    if (engine::GameObject* shield = gameObject().child(kShieldChild)) shield->setActive(false);
}

void ArcherMan::setFullHP() {
    hp = hp0;
}

void ArcherMan::setLastHP() {
    hp = lastHP;
}

void ArcherMan::saveLastHP() {
    lastHP = hp;
}

void ArcherMan::dump(nlohmann::json& out) const {
    out["hp"] = hp;
    out["hp0"] = hp0;
    out["def"] = def;
    out["atk"] = atk;
    out["lastHP"] = lastHP;
    out["rescuredHero"] = rescuredHero;
    out["hpLost"] = hpLost;
    const engine::GameObject* shield = gameObject().child(kShieldChild);
    out["shieldUp"] = shield && shield->activeSelf();
    out["isMoving"] = isMoving;
    out["ragdoll"] = static_cast<bool>(rigRagdoll);
    out["dist"] = dist;
    out["haveTripleArrow"] = haveTripleArrow;
    out["isFiring"] = isFiring;
    out["lockBooster"] = lockBooster;
}

// ---- movement between ramps ----

void ArcherMan::moveToTarget(engine::Vec3 targetPos, std::function<void()> actDone) {
    if (SoundManager::instance) SoundManager::instance->playRun();
    isMoving = true;
    target = targetPos;
    // The record takes its own copy of actDone before the original is moved into the run.
    // Replaying goes through this method again, so a second death during the resumed run is
    // covered too.
    moveUnderWay_ = [this, targetPos, actDone] { moveToTarget(targetPos, actDone); };
    // Ends the bobbing, a pending idle sequence and any earlier run, which would otherwise compete
    // for the position or the animation. It must precede the start, or it would stop the new run
    // as well. When called from the end of a hop, that hop is only marked and finishes its last
    // lines.
    stopAllSequences();
    startSequence(coRun(std::move(actDone)));
}

engine::Sequence ArcherMan::coRun(std::function<void()> actDone) {
    engine::GameObject& self = gameObject();
    if (animator) {
        animator->setEnabled(true);
        animator->crossFade("run", 0.1f);
    }
    engine::Vec3 offset = target - self.position();
    // Read before the loop, since the last step may pass the target and turn the sign of the
    // offset around.
    const bool goingRight = offset.x > 0;
    // The test uses the length measured before the last step, so the archer makes one more
    // step once within reach and stops up to a step's length past the target.
    while (offset.length() > 0.2f) {
        offset = target - self.position();
        const float len = offset.length();
        // Each step is 0.15 long whatever the frame time. From 1.0 away the measured lengths are
        // 1.0, 0.85 and so on down to 0.25 and 0.10: seven steps, ending 0.05 past the target. The
        // guard avoids dividing by zero when the archer stands exactly on it.
        if (len > 0) self.setPosition(self.position() + offset * (0.15f / len));
        co_await engine::waitFrameStep();
    }
    co_await engine::waitFrameStep();

    isMoving = false;
    if (SoundManager::instance) SoundManager::instance->stopRunSoundEff();
    if (CanvasScript::instance) {
        const float percent = hp0 != 0 ? static_cast<float>(hp) / static_cast<float>(hp0) : 0.0f;
        CanvasScript::instance->showHPPlayer2(self.position(), percent);
    }
    lockBooster = false;
    if (goingRight) {
        // An x scale of -1 faces right. isLeftRight has to change with it, because the drag is
        // read through that flag.
        self.setLocalScale({-1, 1, 1});
        isLeftRight = true;
    } else {
        self.setLocalScale({1, 1, 1});
        isLeftRight = false;
    }
    if (animator) animator->play("idle");
    if (GameController::instance) GameController::instance->showSmokeNinjaEffect();
    co_await engine::waitSeconds(3);
    // The resting place on the ramp, which coUpDown uses as the lowest point of its swing.
    pos0 = self.position();
    // Cleared only after the pause, so a death during it still replays the run, and before the
    // calls below, so a new move they start keeps its own record.
    moveUnderWay_ = nullptr;
    if (GameController::instance) GameController::instance->genNewRamp();
    if (actDone) actDone();
}

void ArcherMan::jumpToTarget(engine::Vec3 pos, std::function<void()> actDone) {
    // An inactive archer ignores the hop: nothing is recorded and actDone is not called.
    if (!gameObject().activeInHierarchy()) return;
    isMoving = true;
    moveUnderWay_ = [this, pos, actDone] { jumpToTarget(pos, actDone); };
    startSequence(coJump(pos, std::move(actDone)));
}

engine::Sequence ArcherMan::coJump(engine::Vec3 pos, std::function<void()> actDone) {
    engine::GameObject& self = gameObject();
    // The paddle is a child of the archer and would be carried along through the hop.
    if (engine::GameObject* paddle = goPaddle.get()) paddle->destroy();
    goPaddle.reset();
    if (animator) {
        animator->setEnabled(true);
        animator->play("pjump");
    }
    float t = 0;
    const engine::Vec3 p0 = self.position();
    while (t < 0.5f) {
        // The straight path gets half a sine wave on top: at t = 0.25 the archer is halfway across
        // and 3 units above the line, and the lift returns to 0 towards t = 0.5.
        const float arc = 3.0f * std::sin(2.0f * engine::kPi * t);
        self.setPosition(p0 + (pos - p0) * (t / 0.5f) + engine::Vec3{0, arc, 0});
        t += Component::time().frameStep();
        co_await engine::waitFrameStep();
    }
    co_await engine::waitFrameStep();
    isMoving = false;
    co_await engine::waitSeconds(0.5f);
    // Cleared before the callback, which may start the run that follows; clearing afterwards would
    // wipe that run's record.
    moveUnderWay_ = nullptr;
    if (actDone) actDone();
}

void ArcherMan::movetoUpDown() {
    // Two of these loops would both write the position, so the earlier one ends first. Stopping an
    // id whose sequence has already ended does nothing.
    if (coMVTD) stopSequence(coMVTD);
    coMVTD = startSequence(coUpDown());
}

void ArcherMan::stopMovetoUpDown() {
    if (coMVTD) stopSequence(coMVTD);
    coMVTD = 0;
}

engine::Sequence ArcherMan::coUpDown() {
    engine::GameObject& self = gameObject();
    if (paddlePrefabs) {
        engine::GameObject& paddle = scene().instantiate(
            *paddlePrefabs, self.position() + engine::Vec3{0.1f, -2.1f, 0.11f}, 0);
        paddle.setParent(&self, true);
        goPaddle = &paddle;
    }
    // Starting at the bottom of the sine gives a height of 0, so the archer leaves pos0 without a
    // jump. It then swings between 0 and 6 units above it, passing 3 at phase 0.
    float phase = -engine::kPi / 2;
    // The loop has no end of its own; it runs until stopMovetoUpDown, a run or a death stops the
    // sequence.
    for (;;) {
        phase += Component::time().frameStep();
        self.setPosition(pos0 + engine::Vec3{0, 3.0f * (std::sin(phase) + 1.0f), 0});
        co_await engine::waitFrameStep();
    }
}
