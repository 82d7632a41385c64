#include "enemy/Enemy.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/ArcherArt.h"
#include "data/DataBow.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "player/Arrow.h"
#include "world/GameController.h"

namespace {

// The level the shooting parameters are taken from. A damaged save can hold a negative
// level number; it plays like the first level (and keeps the divisors positive).
int currentLevel() {
    const GameController* gc = GameController::instance;
    return gc ? std::max(gc->currentLevel, 0) : 0;
}

}  // namespace

void Enemy::onCreate() {
    animator = gameObject().getComponent<engine::Animator>();
    rg2DExtend = {};
    skin = gameObject().getComponent<Skin>();
    listArrow.clear();
}

void Enemy::setHP(int value) {
    hp += value;
    hp0 = hp;
}

void Enemy::setShootingParameters(int perLevel, float speedPerLevel) {
    const int level = currentLevel();
    hesochinhxac = perLevel * level + 40;
    timeShoot = 100.0f / static_cast<float>(perLevel * level + 15) + 3.0f;
    time = timeShoot - 0.3f;
    speed = speedPerLevel * static_cast<float>(level) + 1.0f;
}

void Enemy::setBoss() {
    hp = 3 * hp;
    hp0 = hp;
    setShootingParameters(6, 0.6f);
    isBoss_ = true;
}

void Enemy::setSkin(int index) {
    const GameController* gc = GameController::instance;
    if (!gc || index < 0 || index >= static_cast<int>(gc->skinEnemy.size())) return;
    engine::GameObject* set = gc->skinEnemy[static_cast<size_t>(index)];
    if (!set) return;
    skinenemy = set->getComponent<SkinEnemy>();
    set->setLocalScale(gameObject().localScale());
    if (skin) skin->setSkin(skinenemy, gameObject().position());
    if (animator) animator->setEnabled(true);
}

void Enemy::takeDamage(engine::Vec3 /*vel*/, int playerdamage) {
    // Health only for now: the feedback, the hit animation and the death come with the
    // enemy's damage work.
    if (hp <= 0) return;
    hp = std::max(hp - playerdamage, 0);
}

void Enemy::addToListArrow(Arrow* arrow) {
    listArrow.emplace_back(arrow);
}

void Enemy::activeShield() {
    startSequence(coActiveShield());
}

engine::Sequence Enemy::coActiveShield() {
    engine::GameObject* s = gameObject().child(3);
    if (s) s->setActive(true);
    co_await engine::waitSeconds(5);
    if (s) s->setActive(false);
}

void Enemy::prepareArrow() {
    if (prefabArrow && posLHand) {
        engine::GameObject& arrow = scene().instantiate(*prefabArrow, posLHand->position(), 0);
        rg2D = arrow.getComponent<engine::Rigidbody>();
        if (rg2D) rg2D->setKinematic(true);
        arrow.setParent(posLHand);
        arrow.setLocalRotation(0);
        arrow.setLocalScale({1, 1, 0});
        arrow.setLocalPosition({0.3f, 0, 0});
    }
    prepareArrowExten();
}

void Enemy::prepareArrowExten() {
    if (!haveTripleArrow || !prefabArrow) return;
    for (size_t i = 0; i < rg2DExtend.size(); ++i) {
        engine::GameObject* holder = dirArrowExtend[i];
        if (!holder) continue;
        engine::GameObject& arrow = scene().instantiate(*prefabArrow, holder->position(), 0);
        rg2DExtend[i] = arrow.getComponent<engine::Rigidbody>();
        if (rg2DExtend[i]) rg2DExtend[i]->setKinematic(true);
        arrow.setParent(holder);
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

    // The physics-step routine is built from the steps this enemy needs; the shot clock
    // joins at its front with the enemy's shooting.
    actUpdate = nullptr;
    pos0 = gameObject().position();
    if (isMovingUpDown) {
        angle = 1.5707964f;
        appendStep([this] { stepUpDown(); });
        if (paddlePrefabs) {
            engine::GameObject& paddle =
                scene().instantiate(*paddlePrefabs, pos0 + engine::Vec3{0.1f, -2.1f, 0.11f}, 0);
            paddle.setParent(&gameObject());
        }
    }

    engine::Random& rnd = random();
    const int pick = rnd.range(0, 10);
    if (dataBow && !dataBow->arrInfoBow.empty()) {
        // The asset holds at least ten bows; a shorter one keeps to its own.
        const size_t i = std::min(static_cast<size_t>(pick), dataBow->arrInfoBow.size() - 1);
        if (skin && skin->bow) {
            skin->bow->sprite = content::archerSprite(runtime().system<engine::Graphics>(),
                                                      dataBow->arrInfoBow[i].sprite);
        }
    }
    indexBow = rnd.range(0, dataBow ? static_cast<int>(dataBow->arrInfoBow.size()) : 0);

    shield = gameObject().child(3);
    if (shield && shield->activeInHierarchy()) {
        timeElapsed = 4 + rnd.range(0.0f, 4.0f);
        appendStep([this] { stepShieldClock(); });
    }
}

void Enemy::onPhysicsStep() {
    if (actUpdate) actUpdate();
}

void Enemy::appendStep(std::function<void()> step) {
    actUpdate = [before = std::move(actUpdate), step = std::move(step)] {
        if (before) before();
        step();
    };
}

void Enemy::stepUpDown() {
    angle += Component::time().deltaTime();
    const auto rise = static_cast<float>(1.0 - std::sin(static_cast<double>(angle)));
    gameObject().setPosition(pos0 + engine::Vec3{0, 3, 0} * rise);
}

void Enemy::stepShieldClock() {
    if (shield && shield->activeInHierarchy()) return;
    timeShield += Component::time().deltaTime();
    if (timeShield > timeElapsed) {
        activeShield();
        timeShield = 0;
        timeElapsed = 4 + random().range(0.0f, 4.0f);
    }
}
