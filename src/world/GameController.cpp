/*
 * Builds a level and drives it: onCreate loads the level and the booster counts, onStart stacks
 * six ramps, and each genPosRandom call starts one segment or ends the level. Starting a segment
 * retires the lowest live ramp, works out both standing points, then chains through afterHop and
 * placeSegment by callbacks while cameraRise runs beside them. listRamp holds the live ramps from
 * lowest to highest; listRampRecycle holds retired ones until genNewRamp finds them far enough
 * below the camera.
 */
#include "world/GameController.h"

#include <cmath>
#include <cstdlib>

#include "data/Layers.h"
#include "enemy/Enemy.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "player/ArcherMan.h"
#include "player/TouchPad.h"
#include "services/Progress.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"
#include "world/GenRamp2.h"

namespace {

// Ramp shape asked of every generated ramp: half its length and the left end's height.
constexpr float kRampHalfWidth = 7.68f;
constexpr float kRampLeftHeight = 3;
// The ramp's rise b: a x 0.6 + 2.5 for a in [0, 8).
constexpr int kRiseSteps = 8;
constexpr float kRiseStep = 0.6f;
constexpr float kRiseBase = 2.5f;
// Retired ramps further than this below the camera go back to the pool.
constexpr float kRecycleBelowCamera = 16;
// Standing points above the ramps' markers.
constexpr engine::Vec3 kPlayerAboveTop{0, 0.86f, 0};
constexpr engine::Vec3 kEnemyAbovePad{0, 2.6f, -1};
constexpr engine::Vec3 kPlayerAboveFirstRamp{0, 1.2f, 0};
// The camera climbs until it is this far above the player's standing point.
constexpr float kCameraAbovePlayer = 3;
constexpr float kCameraStep = 0.2f;

void setCollider(engine::GameObject& ramp, bool enabled) {
    if (auto* col = ramp.getComponent<engine::Collider>()) col->setEnabled(enabled);
}

// Hides then shows `obj`, so that an effect already up starts again from its beginning.
void reshow(engine::GameObject& obj) {
    obj.setActive(false);
    obj.setActive(true);
}

// Null when the scene has no touch pad, so callers test the result.
engine::GameObject* touchPadObject() {
    return TouchPad::Instance ? &TouchPad::Instance->gameObject() : nullptr;
}

}  // namespace

// ---- lifecycle ----

void GameController::onCreate() {
    instance = this;
    listRamp.clear();
    listRampRecycle.clear();
    if (rainEff) rainEff->stop();
    if (leavesEff) leavesEff->stop();
    // The height the stack grows from: the first ramp spawns one rise above it, between -3.5 + 2.5
    // = -1 and -3.5 + 6.7 = 3.2.
    lastPos = {0, -3.5f, 0};

    engine::Store& store = runtime().store();
    currentLevel = Progress::read(store, Progress::level);
    if (dataLevel && !dataLevel->levels.empty()) {
        level = dataLevel->levels[levelIndexFor(*dataLevel, currentLevel)];
    } else {
        // With no segments, the first genPosRandom call goes straight to the win screen.
        LOG_WARN("GameController: no level data; the level has no segments");
        level = Level{};
    }

    numEnemyKilled = 0;
    numTripleArrow = Progress::read(store, Progress::tripleArrow);
    numShield = Progress::read(store, Progress::shield);
    numPlusHP = Progress::read(store, Progress::plusHP);
    numFirer = Progress::read(store, Progress::firer);
}

void GameController::onStart() {
    for (int i = 0; i < 6; ++i) genNewRamp();
    recolorRamps();
    if (ArcherMan::instance && !listRamp.empty()) {
        // genPosRandom passes pos0 to the archer's hop as its target, so it has to be set before
        // the first segment starts.
        ArcherMan::instance->pos0 = listRamp[0]->position() + kPlayerAboveFirstRamp;
    }
    indexSegmentOfCurrentLevel = 0;
    if (CanvasScript::instance) CanvasScript::instance->setTextLevel(levelCaption());
    showedTut = false;
    runtime().time().setTimeScale(1);
}

void GameController::onDestroy() {
    // A newer controller may have registered itself already; clearing without this test would wipe
    // its pointer.
    if (instance == this) instance = nullptr;
}

std::string GameController::levelCaption() const {
    return "Level " + std::to_string(currentLevel + 1);
}

// ---- ramps ----

void GameController::genNewRamp() {
    if (!rampPrefab) {
        LOG_WARN("GameController: no ramp template; no ramp added");
        return;
    }
    // a = 0 gives the smallest rise, 2.5; a = 7 gives the largest, 7 x 0.6 + 2.5 = 6.7.
    const int a = random().range(0, kRiseSteps);
    const float b = static_cast<float>(a) * kRiseStep + kRiseBase;

    engine::GameObject& ramp =
        scene().pool().spawn(*rampPrefab, {0, lastPos.y + b, static_cast<float>(rampIndex) + 5}, 0);
    // A ramp back from the pool may have been made solid on the "Ramp" layer.
    ramp.setLayer(Layers::Default);
    // Stays off while the ramp waits in the stack; enableColliderRampBottom turns it on at the end
    // of a duel.
    setCollider(ramp, false);

    const bool odd = rampIndex % 2 != 0;
    engine::Vec3 scale = ramp.localScale();
    // The sign is set from the absolute value because a pooled ramp may already be mirrored:
    // flipping -1 again would give 1 on an odd ramp.
    scale.x = odd ? -std::fabs(scale.x) : std::fabs(scale.x);
    scale.z = 1;
    ramp.setLocalScale(scale);
    listRamp.push_back(&ramp);
    rampIndex += 1;

    if (auto* gen = ramp.getComponent<GenRamp2>()) {
        gen->reGenRamp(kRampHalfWidth, kRampLeftHeight, b + kRampLeftHeight, odd);
    }

    // Taken before the ramp is lowered by half its rise, so the next ramp builds on the full
    // height. From -3.5 with b = 2.5, lastPos.y becomes -1 while the ramp rests at -2.25.
    lastPos = ramp.position();
    ramp.setPosition(lastPos - engine::Vec3{0, b * 0.5f, 0});

    if (!cam) return;
    // One pass: the ramps that stay keep their order, the others go back to the pool in
    // the order they were retired.
    const float lowest = cam->position().y - kRecycleBelowCamera;
    // kept is the next slot to write and never passes the entry being read, so no unread ramp is
    // overwritten. With the limit at -16, ramps at -20, -10 and -18 leave just the one at -10,
    // moved to slot 0.
    size_t kept = 0;
    for (engine::GameObject* old : listRampRecycle) {
        if (old->position().y < lowest) {
            scene().pool().recycle(*old);
        } else {
            listRampRecycle[kept++] = old;
        }
    }
    listRampRecycle.resize(kept);
}

void GameController::recolorRamps() {
    // Floats let the shade go below zero, where unsigned n - 2i would wrap: six ramps get 1, 0.67,
    // 0.33, 0, -0.33 and -0.67. An empty list never reaches the division.
    const float n = static_cast<float>(listRamp.size());
    for (size_t i = 0; i < listRamp.size(); ++i) {
        if (auto* gen = listRamp[i]->getComponent<GenRamp2>()) {
            gen->setColor((n - 2.0f * static_cast<float>(i)) / n);
        }
    }
}

// ---- segments ----

void GameController::genPosRandom() {
    if (engine::GameObject* obstacle = goCurChuongNgaiVat.get()) {
        // The effect takes the obstacle's position before the obstacle is destroyed, and
        // placeSegment hides it again.
        if (goEffectShowCNV) {
            goEffectShowCNV->setPosition(obstacle->position());
            reshow(*goEffectShowCNV);
        }
        obstacle->destroy();
        goCurChuongNgaiVat.reset();
    }

    // The size is cast before subtracting, so an empty level compares 0 > -1 and wins instead of
    // wrapping. The test follows the obstacle cleanup so that the last segment's obstacle goes
    // too.
    if (indexSegmentOfCurrentLevel > static_cast<int>(level.arrRamps.size()) - 1) {
        LOG_DEBUG("all enemy are clear !");
        if (CanvasScript::instance) CanvasScript::instance->showWinLevel();
        return;
    }
    // One ramp is retired below and another must remain to stand on.
    if (listRamp.size() < 2) {
        LOG_ERROR("GameController: %zu live ramps, no next ramp to move to", listRamp.size());
        return;
    }

    // A copy, since the callbacks use it after this function has returned.
    const RAMPINFO segment = level.arrRamps[static_cast<size_t>(indexSegmentOfCurrentLevel)];
    indexSegmentOfCurrentLevel += 1;

    if (engine::GameObject* pad = touchPadObject()) pad->setActive(false);

    // The ramp just left becomes the last retired one, which enableColliderRampBottom relies on;
    // the next ramp moves to the front.
    listRampRecycle.push_back(listRamp.front());
    listRamp.erase(listRamp.begin());
    engine::GameObject& current = *listRamp.front();
    engine::Weak<GenRamp2> currentGen = current.getComponent<GenRamp2>();

    if (engine::GameObject* first = current.find("Top/first")) {
        posRandom = first->position() + kPlayerAboveTop;
    } else {
        LOG_WARN("GameController: ramp without Top/first; standing at its centre");
        posRandom = current.position() + kPlayerAboveTop;
    }
    // Ramps lie at z = 5 and beyond; the player's standing point is brought back to the z = 0
    // plane.
    posRandom.z = 0;

    // Rain takes r from 81 to 99, 19 draws in 100. On a dry segment leaves fall for r2 from 71 to
    // 99, 29 in 100.
    const int r = random().range(0, 100);
    if (r > 80) {
        isRaining = true;
        if (rainEff) rainEff->play();
        if (leavesEff) leavesEff->stop();
    } else {
        isRaining = false;
        if (rainEff) rainEff->stop();
        if (leavesEff) {
            const int r2 = random().range(0, 100);
            if (r2 > 70) {
                leavesEff->play();
            } else {
                leavesEff->stop();
            }
        }
    }

    if (engine::GameObject* pad = current.find("pad")) {
        posEnemy = pad->position() + kEnemyAbovePad;
    } else {
        LOG_WARN("GameController: ramp without pad; the enemy stands at its centre");
        posEnemy = current.position() + kEnemyAbovePad;
    }

    ArcherMan* archer = ArcherMan::instance;
    if (archer) {
        // The up-and-down movement ends before the hop, so the two do not both steer the archer.
        archer->stopMovetoUpDown();
        archer->disableShield();
        if (SoundManager::instance) SoundManager::instance->playJump();
        archer->recycleAllArrowChildren();
        // Held weakly because the controller may be destroyed while the archer is still moving.
        // posRandom and posEnemy are already set, as the later steps read them.
        engine::Weak<GameController> self = this;
        archer->jumpToTarget(archer->pos0, [self, segment, currentGen] {
            if (GameController* gc = self.get()) gc->afterHop(segment, currentGen);
        });
    }

    recolorRamps();

    // A climb still running is stopped first; two at once would each add their step and double the
    // camera's speed.
    if (cameraRiseId_ != 0) stopSequence(cameraRiseId_);
    cameraRiseId_ = startSequence(cameraRise());

    // With no archer there is no callback to place the segment.
    if (!archer) placeSegment(segment, currentGen);
}

void GameController::afterHop(const RAMPINFO& segment, engine::Weak<GenRamp2> ramp) {
    ArcherMan* archer = ArcherMan::instance;
    // The archer can disappear during the hop; the segment is then placed without the run.
    if (!archer) {
        placeSegment(segment, ramp);
        return;
    }
    engine::Weak<GameController> self = this;
    archer->moveToTarget(posRandom, [self, segment, ramp] {
        if (GameController* gc = self.get()) gc->placeSegment(segment, ramp);
    });
}

void GameController::placeSegment(const RAMPINFO& segment, engine::Weak<GenRamp2> ramp) {
    if (goEffectShowCNV) goEffectShowCNV->setActive(false);

    if (segment.chuongngaivat != CNV::NONE) {
        const int kind = enumValue(segment.chuongngaivat);
        // Kind 1 uses template 0. A kind beyond the list yields no template and the duel goes on
        // without an obstacle.
        const size_t index = static_cast<size_t>(kind - 1);
        const engine::Template* tpl =
            index < prefabChuongNgaiVat.size() ? prefabChuongNgaiVat[index] : nullptr;
        if (tpl) {
            // Halfway between the two standing points.
            goCurChuongNgaiVat = &scene().instantiate(*tpl, (posEnemy + posRandom) * 0.5f, 0);
        } else if ((warnedObstacleKinds_ & (1u << kind)) == 0) {
            // One bit per kind keeps the warning from repeating: kind 3 sets bit 3, value 8.
            warnedObstacleKinds_ |= 1u << kind;
            LOG_WARN("GameController: no template for obstacle %s; segments go on without it",
                     std::string(enumName(segment.chuongngaivat)).c_str());
        }
    }

    if (enemy) {
        engine::GameObject& obj = scene().instantiate(*enemy, {0, 0, 0}, 0);
        GenRamp2* gen = ramp.get();
        // Mirrors the enemy when the ramp's isLeftRight is set; if the ramp has gone, the enemy
        // keeps the plain scale.
        obj.setLocalScale(gen && gen->isLeftRight ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1});
        Enemy* e = obj.getComponent<Enemy>();
        const int enemyType = enumValue(segment.enemy);
        if (e) {
            e->haveTripleArrow = segment.haveTripleArrow;
            e->isMovingUpDown = segment.isEnemyMovingTopDown;
            // Health grows with both level and enemy type: currentLevel 3 with type 2 gives (3 +
            // 2) x 10 = 50.
            e->setHP((currentLevel + enemyType) * 10);
            if (segment.haveShield) e->activeShield();
        }
        if (segment.isBoss) {
            if (e) e->setBoss();
            if (CanvasScript::instance) CanvasScript::instance->showTextBoss();
        }
        obj.setPosition(posEnemy);
        if (e) e->setSkin(enemyType);
    } else {
        LOG_WARN("GameController: no enemy template; the segment has no enemy");
    }

    // Input was switched off in genPosRandom and returns now that the archer and the enemy are in
    // place.
    if (engine::GameObject* pad = touchPadObject()) pad->setActive(true);

    // The hint is offered once, on the first level; the flag is set even when there is no panel to
    // show.
    if (currentLevel == 0 && !showedTut) {
        if (CanvasScript::instance && CanvasScript::instance->panelTut) {
            CanvasScript::instance->panelTut->setActive(true);
        }
        showedTut = true;
    }

    if (segment.isPlayerMovingTopDown && ArcherMan::instance) ArcherMan::instance->movetoUpDown();
}

engine::Sequence GameController::cameraRise() {
    if (!cam) co_return;
    // The camera moves up and never down. A gap of 0.5 takes three steps of 0.2 and ends about 0.1
    // above the target. The target is read again at each step, so it follows posRandom.
    float d = posRandom.y + kCameraAbovePlayer - cam->position().y;
    while (d > 0) {
        engine::Vec3 p = cam->position();
        p.y += kCameraStep;
        cam->setPosition(p);
        d = posRandom.y + kCameraAbovePlayer - cam->position().y;
        co_await engine::waitFrameStep();
    }
}

// ---- end of a duel ----

void GameController::enableColliderRampBottom() {
    if (ArcherMan::instance) ArcherMan::instance->lockBooster = true;
    // The front ramp is the one the current duel stands on; it becomes solid but keeps its layer.
    if (!listRamp.empty()) setCollider(*listRamp.front(), true);
    // The last retired ramp is the one directly below. It also moves to the Ramp layer, which
    // genNewRamp undoes when the ramp is reused.
    if (!listRampRecycle.empty()) {
        engine::GameObject& below = *listRampRecycle.back();
        below.setLayer(Layers::Ramp);
        setCollider(below, true);
    }
}

void GameController::enableColliderRampBottomDelay() {
    startSequence(colliderDelay());
}

engine::Sequence GameController::colliderDelay() {
    co_await engine::waitSeconds(0.3f);
    enableColliderRampBottom();
}

// ---- effects ----

void GameController::showSmokeNinjaEffect() {
    // The position is passed by value, so the smoke appears where the enemy stood even if posEnemy
    // changes during the one-second wait.
    if (smokeNinja) startSequence(smokeNinjaSequence(posEnemy));
}

engine::Sequence GameController::smokeNinjaSequence(engine::Vec3 pos) {
    co_await engine::waitSeconds(1);
    // Tested again because the pointer may have been cleared during the wait.
    if (!smokeNinja) co_return;
    smokeNinja->setPosition(pos);
    reshow(*smokeNinja);
    co_await engine::waitSeconds(4);
    smokeNinja->setActive(false);
}

void GameController::showEffSkullEnemyDie(engine::Vec3 pos) {
    if (smokeSkullEnemyDie) startSequence(skullSequence(pos));
}

engine::Sequence GameController::skullSequence(engine::Vec3 pos) {
    smokeSkullEnemyDie->setPosition(pos);
    reshow(*smokeSkullEnemyDie);
    co_await engine::waitSeconds(3);
    smokeSkullEnemyDie->setActive(false);
}

// ---- levels and boosters ----

void GameController::nextLevel() {
    // Just the number advances and is saved; level keeps the segments loaded in onCreate until a
    // controller is created again.
    currentLevel = Progress::addClamped(Progress::level, currentLevel, 1);
    if (CanvasScript::instance) CanvasScript::instance->setTextLevel(levelCaption());
    Progress::write(runtime().store(), Progress::level, currentLevel);
}

void GameController::showBoosterCount(engine::Text* label, int count) {
    // Callers save the count first, so a missing label skips just the display.
    if (!label) return;
    label->setText(std::to_string(count));
    engine::GameObject* parent = label->gameObject().parent();
    engine::GameObject* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) return;
    if (auto* anim = grandparent->getComponent<engine::UiAnimation>()) anim->play("pop");
}

// Changes the count, saves it, then shows it; the other three boosters follow the same order.
void GameController::addTripleArrow(int value) {
    numTripleArrow = Progress::addClamped(Progress::tripleArrow, numTripleArrow, value);
    Progress::write(runtime().store(), Progress::tripleArrow, numTripleArrow);
    showBoosterCount(CanvasScript::instance ? CanvasScript::instance->textTripleArrow : nullptr,
                     numTripleArrow);
}

void GameController::addFirer(int value) {
    numFirer = Progress::addClamped(Progress::firer, numFirer, value);
    Progress::write(runtime().store(), Progress::firer, numFirer);
    showBoosterCount(CanvasScript::instance ? CanvasScript::instance->textFirer : nullptr,
                     numFirer);
}

void GameController::addPlusHP(int value) {
    numPlusHP = Progress::addClamped(Progress::plusHP, numPlusHP, value);
    Progress::write(runtime().store(), Progress::plusHP, numPlusHP);
    showBoosterCount(CanvasScript::instance ? CanvasScript::instance->textPlusHP : nullptr,
                     numPlusHP);
}

void GameController::addShield(int value) {
    numShield = Progress::addClamped(Progress::shield, numShield, value);
    Progress::write(runtime().store(), Progress::shield, numShield);
    showBoosterCount(CanvasScript::instance ? CanvasScript::instance->textShield : nullptr,
                     numShield);
}

void GameController::stopAllEnemy() {
    // Enemies are found by tag because no pointer is kept to the ones placeSegment creates; the
    // enemy field is their template.
    scene().forEachObject([](engine::GameObject& obj) {
        if (obj.compareTag("Enemy")) obj.destroy();
    });
}
