#include "player/ArcherMan.h"

#include <cmath>
#include <utility>

#include "data/DataBow.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "player/TouchPad.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace {

// The sprite set that dresses the player's archer.
constexpr size_t kPlayerSkin = 9;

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

void ArcherMan::disableShield() {
    if (engine::GameObject* shield = gameObject().child(2)) shield->setActive(false);
}

void ArcherMan::recycleAllArrowChildren() {
    // Enemy arrows record themselves in listArrow when they hit; until they fly there is
    // nothing stuck in the archer to give back to the pool, and the list stays empty.
}

void ArcherMan::continueMyMan() {
    hp = hp0;
    gameObject().setActive(true);
    if (TouchPad::Instance) TouchPad::Instance->gameObject().setActive(true);
    if (engine::Rigidbody* rig = rigRagdoll.get()) {
        LOG_INFO("destroy ragdoll");
        rig->gameObject().destroy();
    }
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
