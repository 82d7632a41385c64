/*
 * Runs an archer that shoots at the player's archer on a clock, takes hits, and leaves a ragdoll
 * and coins behind when it dies. onStart nocks the first arrow and chains the clocks this enemy
 * needs into actUpdate, which runs at each physics step. When the shot clock passes timeShoot,
 * autoShoot starts the shoot sequence, which ends by starting playIdleState, and that nocks the
 * next arrow. Three fields tie this together: a shot needs an arrow in rg2D, lockCountShoot stops
 * the clock during a draw, and isAttcking keeps a hit from stopping the running sequences. Both
 * ways to die build the ragdoll from the archer's pose before the archer itself is destroyed.
 */
#include "enemy/Enemy.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/DataBow.h"
#include "enemy/ArrowEnemy.h"
#include "enemy/Coin.h"
#include "enemy/PoseCopy.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ObjectPool.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteCatalogue.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "player/Arrow.h"
#include "player/LineBow.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace {

// The level the shooting parameters are taken from. A damaged save can hold a negative
// level number; it plays like the first level (and keeps the divisors positive).
int currentLevel() {
    const GameController* gc = GameController::instance;
    // With no controller in the scene the level counts as 0, so the parameters below still come
    // out valid.
    return gc ? std::max(gc->currentLevel, 0) : 0;
}

}  // namespace

void Enemy::onCreate() {
    animator = gameObject().getComponent<engine::Animator>();
    rg2DExtend = {};
    skin = gameObject().getComponent<Skin>();
    listArrow.clear();
}

// Adds to the health rather than replacing it: 100 with a value of 50 gives 150. hp0 follows, so
// the health bar starts full.
void Enemy::setHP(int value) {
    hp += value;
    hp0 = hp;
}

// At level 10 an ordinary enemy (2, 0.2) gets divisor 60, 100 / 35 + 3 = 5.86 seconds between
// shots and speed 3; a boss (6, 0.6) gets 100, 4.33 seconds and speed 7. The interval shrinks with
// the level but stays above 3 seconds.
void Enemy::setShootingParameters(int perLevel, float speedPerLevel) {
    const int level = currentLevel();
    hesochinhxac = perLevel * level + 40;
    timeShoot = 100.0f / static_cast<float>(perLevel * level + 15) + 3.0f;
    // The clock starts 0.3 seconds short of a full interval, so the first shot comes soon after
    // the start instead of a whole timeShoot later.
    time = timeShoot - 0.3f;
    speed = speedPerLevel * static_cast<float>(level) + 1.0f;
}

void Enemy::setBoss() {
    // Triples the health held at this moment, so anything setHP adds later is not tripled.
    hp = 3 * hp;
    hp0 = hp;
    setShootingParameters(6, 0.6f);
    // Keeps onStart from overwriting the boss's shooting parameters with the ordinary ones.
    isBoss_ = true;
}

void Enemy::setSkin(int index) {
    const GameController* gc = GameController::instance;
    if (!gc || index < 0 || index >= static_cast<int>(gc->skinEnemy.size())) return;
    engine::GameObject* set = gc->skinEnemy[static_cast<size_t>(index)];
    if (!set) return;
    skinenemy = set->getComponent<SkinEnemy>();
    // The skin set takes this enemy's scale, including a mirrored x, before the skin is read from
    // it.
    set->setLocalScale(gameObject().localScale());
    if (skin) skin->setSkin(skinenemy, gameObject().position());
    if (animator) animator->setEnabled(true);
}

void Enemy::activeShield() {
    startSequence(coActiveShield());
}

engine::Sequence Enemy::coActiveShield() {
    engine::GameObject* s = gameObject().child(3);
    if (s) s->setActive(true);
    // Noted so that a hit which stops this sequence can work out how long the shield still has to
    // stay up.
    shieldRaisedAt_ = Component::time().time();
    co_await engine::waitSeconds(kShieldUpSeconds);
    if (s) s->setActive(false);
}

void Enemy::prepareArrow() {
    if (prefabArrow && posLHand) {
        engine::GameObject& arrow = scene().pool().spawn(*prefabArrow, posLHand->position(), 0);
        rg2D = arrow.getComponent<engine::Rigidbody>();
        // Kinematic while nocked, so that the arrow follows the hand and the draw; shoot makes it
        // dynamic again at the release.
        if (rg2D) rg2D->setKinematic(true);
        arrow.setParent(posLHand);
        arrow.setLocalRotation(0);
        arrow.setLocalScale({1, 1, 0});
        // The rest position of a nocked arrow. shoot starts its pull from the same 0.3, and
        // takeDamage puts the arrow back there.
        arrow.setLocalPosition({0.3f, 0, 0});
    }
    prepareArrowExten();
}

void Enemy::prepareArrowExten() {
    if (!haveTripleArrow || !prefabArrow) return;
    for (size_t i = 0; i < rg2DExtend.size(); ++i) {
        engine::GameObject* holder = dirArrowExtend[i];
        if (!holder) continue;
        engine::GameObject& arrow = scene().pool().spawn(*prefabArrow, holder->position(), 0);
        rg2DExtend[i] = arrow.getComponent<engine::Rigidbody>();
        if (rg2DExtend[i]) rg2DExtend[i]->setKinematic(true);
        arrow.setParent(holder);
        // The extra arrows sit turned half round in their holders, which is why shoot pulls them
        // with the opposite sign to the main arrow.
        arrow.setLocalRotation(180);
        arrow.setLocalScale({1, 1, 0});
        arrow.setLocalPosition({-0.15f, 0, 0});
    }
}

void Enemy::onStart() {
    if (animator) animator->setEnabled(false);
    hp0 = hp;
    target = scene().findWithTag("Player");
    isAttcking = false;
    prepareArrow();
    if (!isBoss_) setShootingParameters(2, 0.2f);

    // The physics-step routine is built from the steps this enemy needs, in this order:
    // the shot clock, the up-and-down motion, the shield clock.
    actUpdate = [this] { stepShootClock(); };
    // Taken before any motion step runs, because stepUpDown computes every position from this
    // point.
    pos0 = gameObject().position();
    if (isMovingUpDown) {
        // Half pi makes the sine 1 and the rise 0, so the swing begins exactly at pos0 without a
        // jump.
        angle = 1.5707964f;
        appendStep([this] { stepUpDown(); });
        if (paddlePrefabs) {
            engine::GameObject& paddle =
                scene().instantiate(*paddlePrefabs, pos0 + engine::Vec3{0.1f, -2.1f, 0.11f}, 0);
            // As a child of the enemy, the paddle rises and falls with it without a step of its
            // own.
            paddle.setParent(&gameObject());
        }
    }

    engine::Random& rnd = random();
    const int pick = rnd.range(0, 10);
    if (dataBow && !dataBow->arrInfoBow.empty()) {
        // The asset holds at least ten bows; a shorter one keeps to its own.
        const size_t i = std::min(static_cast<size_t>(pick), dataBow->arrInfoBow.size() - 1);
        if (skin && skin->bow) {
            skin->bow->sprite =
                runtime().system<engine::SpriteCatalogue>().find(dataBow->arrInfoBow[i].sprite);
        }
    }
    indexBow = rnd.range(0, dataBow ? static_cast<int>(dataBow->arrInfoBow.size()) : 0);

    shield = gameObject().child(3);
    // An enemy whose shield is not showing at the start never gets the shield clock.
    if (shield && shield->activeInHierarchy()) {
        timeElapsed = 4 + rnd.range(0.0f, 4.0f);
        appendStep([this] { stepShieldClock(); });
    }
}

void Enemy::onPhysicsStep() {
    if (actUpdate) actUpdate();
}

// Wraps the current routine and the new step in one function, so steps run in the order they were
// appended. The old routine is moved into the wrapper before actUpdate is assigned, so the wrapper
// does not call itself.
void Enemy::appendStep(std::function<void()> step) {
    actUpdate = [before = std::move(actUpdate), step = std::move(step)] {
        if (before) before();
        step();
    };
}

void Enemy::stepUpDown() {
    angle += Component::time().deltaTime();
    // The rise runs from 0 to 2, which puts the enemy between pos0 and 6 units above it, one full
    // swing every 2 pi seconds. The position is computed from the phase and not accumulated, so it
    // does not drift.
    const auto rise = static_cast<float>(1.0 - std::sin(static_cast<double>(angle)));
    gameObject().setPosition(pos0 + engine::Vec3{0, 3, 0} * rise);
}

void Enemy::stepShieldClock() {
    // The wait counts only while the shield is down; each new wait is drawn between 4 and 8
    // seconds.
    if (shield && shield->activeInHierarchy()) return;
    timeShield += Component::time().deltaTime();
    if (timeShield > timeElapsed) {
        activeShield();
        timeShield = 0;
        timeElapsed = 4 + random().range(0.0f, 4.0f);
    }
}

// ---- shooting ----

float Enemy::aimEasing(float speed) {
    // Speed 3 gives 0.03, so each step closes 3% of the remaining gap. At 1 the aim arrives in one
    // step; an uncapped factor above 2 would overshoot further each time.
    return std::min(0.01f * speed, 1.0f);
}

void Enemy::stepShootClock() {
    if (!lockCountShoot) time += Component::time().deltaTime();
    // With no arrow nocked the clock runs on past timeShoot, so an overdue shot begins on the
    // first step after the re-arming.
    if (time > timeShoot && rg2D && !lockCountShoot) {
        time = 0;
        if (!target) return;  // no player archer in the scene: nobody to aim at
        engine::Random& rnd = random();
        const int a = rnd.range(-500, 500);
        const int b = rnd.range(-200, 800);
        const auto div = static_cast<float>(hesochinhxac);
        // The divisor scales the scatter. At level 0 it is 40, giving up to 12.5 units to either
        // side and from 5 below to 20 above; at 60 the sideways error falls to about 8.3. The
        // vertical range leans upward.
        targetRnd = target->position() +
                    engine::Vec3{static_cast<float>(a) / div, static_cast<float>(b) / div, 0};
        autoShoot();
    }
}

void Enemy::autoShoot() {
    // From here until the release, takeDamage leaves the sequences running, so a hit does not
    // cancel the shot.
    isAttcking = true;
    if (animator) animator->setEnabled(false);
    const engine::Vec3 d = targetRnd - gameObject().position();
    const float len = d.length();
    // A target practically on top of the archer gives a zero direction instead of a division by
    // almost nothing.
    const engine::Vec3 dir = len > 0.00001f ? d / len : engine::Vec3{};
    if (ikDirection && posNgam) {
        ikDirection->setPosition(posNgam->position() + engine::Vec3{5 * dir.x, 0, 0});
    }
    if (!rg2D) return;
    const auto amplier = static_cast<float>(random().range(40, 60));
    startSequence(shoot(dir, 0, amplier));
}

engine::Sequence Enemy::shoot(engine::Vec3 dir, float /*angle*/, float amplier) {
    lockCountShoot = true;
    // The aim starts level, and only its y is eased toward dir.y during the draw.
    engine::Vec3 dirDefault{dir.x, 0, 0};
    if (rg2D) rg2D->gameObject().setLocalPosition({0.3f, 0, 0});
    float t = 0.8f;
    const float lastPx = rg2D ? rg2D->gameObject().localPosition().x : 0.3f;
    const float scaleX = gameObject().localScale().x;
    // Together with dir.x this makes the pull run backward for both facings: dir.x 1 at positive
    // scale and dir.x -1 when mirrored both move the arrow from 0.3 toward -0.5.
    const float sign = scaleX > 0 ? -1.0f : 1.0f;
    const float easing = aimEasing(speed);

    // The draw lasts until the string is pulled (t at 0) and the aim's height is within 0.1 of the
    // target direction, whichever takes longer. It also ends if the arrow disappears, since rg2D
    // is a weak reference.
    while ((t > 0 || std::fabs(dirDefault.y - dir.y) > 0.1f) && rg2D) {
        const float pulled = 0.8f - t;
        rg2D->gameObject().setLocalPosition({lastPx + sign * dir.x * pulled, 0, 0});
        if (haveTripleArrow) {
            for (const auto& extra : rg2DExtend) {
                if (extra)
                    extra->gameObject().setLocalPosition({-0.15f - sign * dir.x * pulled, 0, 0});
            }
        }
        if (ikHandControl && posNgam && ikDirection) {
            // Along the aim's drawn x axis: mirrored with the archer, as the rest of its
            // pose is.
            const engine::Vec2 axis = ikDirection->right();
            // The drawing hand starts 0.8 ahead of posNgam and reaches it as t falls to 0, in step
            // with the arrow's pull.
            ikHandControl->setPosition(posNgam->position() + engine::Vec3{axis * t});
        }
        if (lineBow) lineBow->updateKhiKeoday();
        dirDefault.y = dirDefault.y + (dir.y - dirDefault.y) * easing;
        if (ikDirection && posNgam) ikDirection->setPosition(posNgam->position() + dirDefault * 5);
        t -= Component::time().fixedDeltaTime() * speed;
        // Held at 0 while the aim is still settling, so the arrow is not pulled beyond 0.8.
        if (t < 0) t = 0;
        co_await engine::waitPhysicsStep();
    }

    co_await engine::waitSeconds(1);

    if (SoundManager::instance) SoundManager::instance->playArcherShoot();
    // Looked up again because the arrow may have gone during the waits; the rest of the sequence
    // still runs, so the enemy is unlocked and re-armed.
    if (engine::Rigidbody* main = rg2D.get()) {
        engine::GameObject& arrow = main->gameObject();
        arrow.setParent(nullptr);
        main->setKinematic(false);
        if (auto* flight = arrow.getComponent<ArrowEnemy>()) flight->startMoving();
        // The arrow's drawn x axis points where it flies, mirrored with the archer. It is
        // let go half a unit toward the -x of its turn (behind the nock when the archer
        // faces +x, ahead of it when the archer is mirrored), then pushed along that axis.
        const engine::Vec2 axis = arrow.right();
        arrow.setPosition(arrow.position() + engine::Vec3{axis * (0.5f * sign)});
        main->addForce(axis * amplier, engine::ForceMode::Force);
    }
    // Letting go of the reference marks the bow as empty, which holds back the next shot and tells
    // takeDamage that a re-arming is due.
    rg2D.reset();
    if (haveTripleArrow) {
        for (auto& slot : rg2DExtend) {
            engine::Rigidbody* extra = slot.get();
            if (!extra) continue;
            engine::GameObject& arrow = extra->gameObject();
            arrow.setParent(nullptr);
            extra->setKinematic(false);
            if (auto* flight = arrow.getComponent<ArrowEnemy>()) flight->startMoving();
            extra->addForce(arrow.right() * amplier, engine::ForceMode::Force);
            slot.reset();
        }
    }
    if (lineBow) lineBow->updateWhenIdle();
    // Cleared before playIdleState starts, so a hit during the re-arming may stop it; takeDamage
    // then starts coRearmAfterHit in its place.
    isAttcking = false;
    lockCountShoot = false;
    startSequence(playIdleState());
}

engine::Sequence Enemy::playIdleState() {
    if (lineBow) lineBow->updateWhenIdle();
    co_await engine::waitSeconds(0.2f);
    if (animator) {
        animator->setEnabled(true);
        animator->crossFade("eidle", 0.8f);
    }
    prepareArrow();
}

// ---- damage and death ----

void Enemy::addToListArrow(Arrow* arrow) {
    // Entries gone, or recycled and shot again since, make room first.
    engine::addPruned(listArrow, arrow);
}

void Enemy::takeDamage(engine::Vec3 vel, int playerdamage) {
    // Further hits on a dead enemy end here, so the kill, the ragdoll and the coins come once.
    if (hp <= 0) return;
    hp -= playerdamage;
    if (SoundManager* sound = SoundManager::instance) {
        if (random().range(0, 100) > 50) {
            sound->playH1();
        } else {
            sound->playH2();
        }
    }
    if (!isAttcking) {
        // Ends whatever is pending outside an attack: the idle and re-arming sequences and the
        // lowering of the shield. What has to survive is started again below.
        stopAllSequences();
        if (animator) animator->setEnabled(true);
        if (lineBow) lineBow->updateWhenIdle();
        if (animator) animator->play("etakedamage");
        if (hp > 0) {
            // The stop also ended a re-arming that was under way and the lowering of a
            // raised shield; both go on, so the enemy is never left unarmed or shielded
            // for good.
            if (!rg2D) startSequence(coRearmAfterHit());
            if (shield && shield->activeSelf()) {
                // A shield raised at 10 seconds and hit at 12 gets the remaining 3.
                // shieldRaisedAt_ stays as it was, so repeated hits do not prolong the shield.
                const auto up = static_cast<float>(Component::time().time() - shieldRaisedAt_);
                startSequence(coLowerShield(std::max(kShieldUpSeconds - up, 0.0f)));
            }
        }
    }
    // If a draw is under way, its next step sets the pulled position again.
    if (rg2D) rg2D->gameObject().setLocalPosition({0.3f, 0, 0});
    const engine::Vec3 at = gameObject().position();
    if (hp <= 0) {
        hp = 0;
        if (GameController::instance) GameController::instance->enableColliderRampBottom();
        // Stops the clocks, so a dead enemy neither shoots, moves nor raises its shield.
        actUpdate = [] {};
        recycleAllArrowChildren();
        engine::Rigidbody* thrown = makeRagdoll();
        pushRagdollAndDie(thrown, vel);
    }
    if (CanvasScript::instance) {
        CanvasScript::instance->showEffectTextTakeHP(
            at, static_cast<float>(hp) / static_cast<float>(std::max(hp0, 1)), playerdamage);
    }
}

engine::Sequence Enemy::coRearmAfterHit() {
    co_await engine::waitSeconds(kHitAnimationSeconds);
    // Checked again after the wait, so that a second arrow is not nocked over one already there.
    if (!rg2D) prepareArrow();
}

engine::Sequence Enemy::coLowerShield(float seconds) {
    co_await engine::waitSeconds(seconds);
    if (engine::GameObject* s = gameObject().child(3)) s->setActive(false);
}

void Enemy::headShot(engine::Vec3 vel) {
    if (hp <= 0) return;
    // Set first, so that later hits return early in both this method and takeDamage.
    hp = 0;
    if (GameController::instance) GameController::instance->enableColliderRampBottom();
    actUpdate = [] {};
    if (animator) animator->setEnabled(false);
    engine::Rigidbody* thrown = makeRagdoll();
    recycleAllArrowChildren();
    pushRagdollAndDie(thrown, vel);
}

// A null body is allowed: the push is skipped, but the coins and the removal still follow. The
// coins come before destroy because they are thrown from this object's position.
void Enemy::pushRagdollAndDie(engine::Rigidbody* ragdollBody, engine::Vec3 vel) {
    gameObject().setActive(false);
    if (ragdollBody) {
        engine::Random& rnd = random();
        ragdollBody->addForce(vel.xy() * 25.0f, engine::ForceMode::Force);
        const int a = rnd.range(-3, 3);
        const int b = rnd.range(3, 5);
        // The vertical factor is at least 3, so the body is thrown upward at 15 or more whatever
        // the direction of the hit.
        ragdollBody->setVelocity({5.0f * static_cast<float>(a), 5.0f * static_cast<float>(b)});
        ragdollBody->setAngularVelocity(static_cast<float>(rnd.range(-90, 90)));
    }
    explodeCoins();
    gameObject().destroy();
}

void Enemy::recycleAllArrowChildren() {
    for (const engine::LifeRef<Arrow>& entry : listArrow) {
        Arrow* arrow = entry.get();
        // Arrows that have gone, are hidden or did no damage are passed over, though the list is
        // emptied of them too.
        if (arrow && arrow->gameObject().activeInHierarchy() && arrow->isTakeDamage) {
            arrow->myRecycle();
        }
    }
    listArrow.clear();
}

void Enemy::explodeCoins() {
    if (!coinPrefab) return;
    engine::Random& rnd = random();
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& coin = scene().pool().spawn(*coinPrefab, gameObject().position(), 0);
        if (auto* rb = coin.getComponent<engine::Rigidbody>()) {
            rb->setVelocity({8 * rnd.range(-2.0f, 2.0f), 4 * rnd.range(0.0f, 1.0f)});
        }
        if (auto* c = coin.getComponent<Coin>()) c->moveToCanvasTextCoin();
    }
}

engine::Rigidbody* Enemy::makeRagdoll() {
    // The kill is counted before the progress display is refreshed, and before the template check,
    // so it counts even when no ragdoll can be built.
    if (GameController::instance) GameController::instance->numEnemyKilled += 1;
    if (CanvasScript::instance) CanvasScript::instance->updateProcess();
    const engine::Template* tpl = gameObject().localScale().x > 0 ? prefabsRagoll : prefabsRagoll2;
    engine::GameObject* bones = gameObject().child(0);
    if (!tpl || !bones) return nullptr;
    engine::GameObject& ragdoll = scene().instantiate(*tpl, gameObject().position(), 0);
    dequyCopyTransform(*bones, ragdoll);
    // The pose was copied from the bones, the enemy's first child, onto the ragdoll's root. The
    // root therefore needs the enemy's own position and scale put back, or it would keep the
    // child's.
    ragdoll.setPosition(gameObject().position());
    ragdoll.setLocalScale(gameObject().localScale());
    engine::GameObject* pushed = ragdoll.child(0);
    return pushed ? pushed->getComponent<engine::Rigidbody>() : nullptr;
}

void Enemy::dequyCopyTransform(engine::GameObject& a, engine::GameObject& b) {
    pose::copyTree(a, b);
}

void Enemy::copyTransform(engine::GameObject& a, engine::GameObject& b) {
    pose::copyNode(a, b);
}

// The two waits add up: the next segment is requested after 1 second, and the skull effect and
// removal come at 6.
engine::Sequence Enemy::delayAndDestroy() {
    co_await engine::waitSeconds(1);
    if (GameController::instance) GameController::instance->genPosRandom();
    co_await engine::waitSeconds(5);
    engine::GameObject* bones = gameObject().child(0);
    engine::GameObject* skull = bones ? bones->child(0) : nullptr;
    if (GameController::instance && skull) {
        GameController::instance->showEffSkullEnemyDie(skull->position());
    }
    gameObject().destroy();
}

void Enemy::dump(nlohmann::json& out) const {
    out["hp"] = hp;
    out["hp0"] = hp0;
    out["speed"] = speed;
    out["timeShoot"] = timeShoot;
    out["time"] = time;
    out["hesochinhxac"] = hesochinhxac;
    out["isAttcking"] = isAttcking;
    out["lockCountShoot"] = lockCountShoot;
    out["holdsArrow"] = static_cast<bool>(rg2D);
    out["haveTripleArrow"] = haveTripleArrow;
    out["isMovingUpDown"] = isMovingUpDown;
    out["isBoss"] = isBoss_;
    out["shieldUp"] = shield != nullptr && shield->activeSelf();
    // May include arrows already gone, since the list is pruned when an arrow is added and not
    // here.
    out["stuckArrows"] = listArrow.size();
}
