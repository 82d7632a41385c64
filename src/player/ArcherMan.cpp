#include "player/ArcherMan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/DataBow.h"
#include "enemy/ArrowEnemy.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "player/Arrow.h"
#include "player/LineBow.h"
#include "player/TouchPad.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace {

// The sprite set that dresses the player's archer.
constexpr size_t kPlayerSkin = 9;

// The drag, in canvas units: it keeps at least this far to the side the archer aims away
// from, and its length counts from 1 to the full draw.
constexpr float kMinSideDrag = 30;
constexpr float kFullDraw = 180;
// A release shoots only past this draw length.
constexpr float kMinShotDraw = 50;
// World units the aiming target and the drawing hand move per canvas unit of draw.
constexpr float kAimReach = 0.1f;
constexpr float kHandPull = 0.005f;
// The nocked arrow's root sits this far ahead of its nock.
constexpr float kNockBehindRoot = 0.9f;
// Force per canvas unit of draw.
constexpr float kForcePerDraw = 0.25f;
// Seconds lit arrows keep burning in the rain while still nocked.
constexpr float kRainFireSeconds = 2;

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
    }
    LOG_INFO("current skin bow %d", dataBow ? dataBow->currentBow : -1);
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
    if (rg2D || !prefabArrow || !posLHand) return;
    engine::GameObject& arrow = scene().pool().spawn(*prefabArrow, posLHand->position(), 0);
    rg2D = arrow.getComponent<engine::Rigidbody>();
    if (rg2D) rg2D->setKinematic(true);
    arrow.setParent(posLHand, true);
    arrow.setLocalRotation(180);
    const engine::Vec3 s = arrow.localScale();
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
    if (animator) animator->setEnabled(false);
}

void ArcherMan::onPointerDragPad() {
    const CanvasScript* cs = CanvasScript::instance;
    if (!gaugeFull() || !cs || !cs->p1 || !cs->p2) return;
    engine::Vec3 d = cs->p2->localPosition() - cs->p1->localPosition();
    d.z = 0;
    d.x = isLeftRight ? std::max(d.x, kMinSideDrag) : std::min(d.x, -kMinSideDrag);
    dist = std::clamp(d.length(), 1.0f, kFullDraw);
    const engine::Vec3 u = d * (1.0f / d.length());
    if (ik01 && boneKhuutay) ik01->setPosition(boneKhuutay->position() - u * (dist * kAimReach));
    if (ik00 && boneBow) ik00->setPosition(boneBow->position() + u * (dist * kHandPull));
    if (!rg2D) return;
    const float m = posLHand && posRHand
                        ? distance(posLHand->position(), posRHand->position()) - kNockBehindRoot
                        : 0.0f;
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
    if (p2Shown && dist > kMinShotDraw && gaugeFull()) {
        cs->startSequence(cs->coShowEffect());
        shoot(dist * kForcePerDraw * gameObject().localScale().x);
    }
    if (cs && cs->p1) cs->p1->setActive(false);
    if (cs && cs->p2) cs->p2->setActive(false);
    if (lineBow) lineBow->updateWhenIdle();
    startSequence(playIdleState());
}

void ArcherMan::launch(engine::Rigidbody& body, float amplier) {
    engine::GameObject& arrow = body.gameObject();
    arrow.setParent(nullptr, true);
    body.setKinematic(false);
    body.addForce(arrow.right() * amplier, engine::ForceMode::Force);
    if (Arrow* a = arrow.getComponent<Arrow>()) {
        a->startMoving();
        a->damage = atk;
    }
}

void ArcherMan::shoot(float amplier) {
    if (!rg2D) return;
    haveTripleArrow = false;
    isFiring = false;
    if (SoundManager::instance) SoundManager::instance->playArcherShoot();
    launch(*rg2D, amplier);
    rg2D.reset();
    for (auto& extra : rg2DEx) {
        if (!extra) break;
        launch(*extra, amplier);
        extra.reset();
    }
}

void ArcherMan::dump(nlohmann::json& out) const {
    out["hp"] = hp;
    out["hp0"] = hp0;
    out["atk"] = atk;
    out["def"] = def;
    out["dist"] = dist;
    out["haveTripleArrow"] = haveTripleArrow;
    out["isFiring"] = isFiring;
    out["lockBooster"] = lockBooster;
}

void ArcherMan::disableShield() {
    if (engine::GameObject* shield = gameObject().child(2)) shield->setActive(false);
}

void ArcherMan::takeDamage(engine::Vec2 /*dir*/, int damage) {
    // Health only, for now: defence, feedback and the death come with the archer's health.
    if (hp <= 0) return;
    hp = std::max(hp - damage, 0);
}

void ArcherMan::addToListArrow(ArrowEnemy* arrow) {
    listArrow.emplace_back(arrow);
}

void ArcherMan::recycleAllArrowChildren() {
    // Enemy arrows record themselves in listArrow when they hit; until they fly there is
    // nothing stuck in the archer to give back to the pool, and the list stays empty.
}

// ---- movement between ramps ----

void ArcherMan::moveToTarget(engine::Vec3 targetPos, std::function<void()> actDone) {
    if (SoundManager::instance) SoundManager::instance->playRun();
    isMoving = true;
    target = targetPos;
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
    const bool goingRight = offset.x > 0;
    // The test uses the length measured before the last step, so the archer makes one more
    // step once within reach and stops up to a step's length past the target.
    while (offset.length() > 0.2f) {
        offset = target - self.position();
        const float len = offset.length();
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
        self.setLocalScale({-1, 1, 1});
        isLeftRight = true;
    } else {
        self.setLocalScale({1, 1, 1});
        isLeftRight = false;
    }
    if (animator) animator->play("idle");
    if (GameController::instance) GameController::instance->showSmokeNinjaEffect();
    co_await engine::waitSeconds(3);
    pos0 = self.position();
    if (GameController::instance) GameController::instance->genNewRamp();
    if (actDone) actDone();
}

void ArcherMan::jumpToTarget(engine::Vec3 pos, std::function<void()> actDone) {
    if (!gameObject().activeInHierarchy()) return;
    isMoving = true;
    startSequence(coJump(pos, std::move(actDone)));
}

engine::Sequence ArcherMan::coJump(engine::Vec3 pos, std::function<void()> actDone) {
    engine::GameObject& self = gameObject();
    if (engine::GameObject* paddle = goPaddle.get()) paddle->destroy();
    goPaddle.reset();
    if (animator) {
        animator->setEnabled(true);
        animator->play("pjump");
    }
    float t = 0;
    const engine::Vec3 p0 = self.position();
    while (t < 0.5f) {
        const float arc = 3.0f * std::sin(2.0f * engine::kPi * t);
        self.setPosition(p0 + (pos - p0) * (t / 0.5f) + engine::Vec3{0, arc, 0});
        t += Component::time().frameStep();
        co_await engine::waitFrameStep();
    }
    co_await engine::waitFrameStep();
    isMoving = false;
    co_await engine::waitSeconds(0.5f);
    if (actDone) actDone();
}

void ArcherMan::movetoUpDown() {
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
    float phase = -engine::kPi / 2;
    for (;;) {
        phase += Component::time().frameStep();
        self.setPosition(pos0 + engine::Vec3{0, 3.0f * (std::sin(phase) + 1.0f), 0});
        co_await engine::waitFrameStep();
    }
}
