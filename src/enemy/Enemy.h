#pragma once
// The enemy archer: one component on the root of an enemy (tagged "Enemy"). Set up by the
// level driver, then arms its bow and runs its clocks.

#include <array>
#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/LifeRef.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Template.h"
#include "engine/Weak.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

struct DataBow;
class LineBow;
class Skin;
class SkinEnemy;
class Arrow;

class Enemy : public engine::Component {
  public:
    int hp = 100;
    int hp0 = 100;
    engine::Animator* animator = nullptr;
    engine::Rigidbody* body = nullptr;
    // The arrow nocked now, and the two more of a triple shot with the holders they sit in.
    engine::Weak<engine::Rigidbody> rg2D;
    std::array<engine::Weak<engine::Rigidbody>, 2> rg2DExtend{};
    std::array<engine::GameObject*, 2> dirArrowExtend{};
    const engine::Template* prefabArrow = nullptr;
    // The bow hand, where a new arrow is nocked.
    engine::GameObject* posLHand = nullptr;
    LineBow* lineBow = nullptr;
    // What it shoots at: the player's archer.
    engine::GameObject* target = nullptr;
    // The IK targets of the aim: the direction the bow arm points to, and the drawing hand.
    engine::GameObject* ikDirection = nullptr;
    engine::GameObject* ikHandControl = nullptr;
    engine::GameObject* posNgam = nullptr;  // aiming origin ("aim position")
    // Seconds on the shooting clock; a shot comes when it passes timeShoot.
    float time = 0;
    // What runs every frame: the shooting clock, plus the rise and fall and the shield's
    // clock when this enemy has them.
    std::function<void()> actUpdate;
    const engine::Template* coinPrefab = nullptr;
    engine::Collider* colBow = nullptr;
    bool isAttcking = false;
    DataBow* dataBow = nullptr;
    Skin* skin = nullptr;
    // The ragdolls thrown at the death: facing +x (prefabsRagoll) or -x (prefabsRagoll2).
    const engine::Template* prefabsRagoll = nullptr;
    const engine::Template* prefabsRagoll2 = nullptr;
    SkinEnemy* skinenemy = nullptr;
    int indexBow = 0;
    // The point the next shot aims at: the target, off by a random amount.
    engine::Vec3 targetRnd{};
    bool haveTripleArrow = false;
    // A rising and falling enemy: pos0 is the bottom of its swing, angle the swing's phase.
    bool isMovingUpDown = false;
    engine::Vec3 pos0{};
    float angle = 0;
    // Seconds between shots, and how fast the aim eases onto targetRnd.
    float timeShoot = 3;
    float speed = 1;
    std::vector<engine::LifeRef<Arrow>> listArrow;  // player arrows stuck in this enemy
    const engine::Template* paddlePrefabs = nullptr;
    int hesochinhxac = 100;  // accuracy divisor ("accuracy coefficient")
    // The shooting clock is stopped while a shot is being drawn.
    bool lockCountShoot = false;
    // The shield's clock: seconds since it went down, and the wait before it goes up again.
    float timeShield = 0;
    float timeElapsed = 4;
    engine::GameObject* shield = nullptr;

    // Seconds of the hit animation ("etakedamage"), after which a hit enemy is armed again.
    static constexpr float kHitAnimationSeconds = 0.5f;
    // Seconds the shield stays up.
    static constexpr float kShieldUpSeconds = 5;

    void setHP(int value);
    void setBoss();
    void setSkin(int index);
    void activeShield();
    void prepareArrow();
    void prepareArrowExten();
    [[nodiscard]] bool isBoss() const { return isBoss_; }

    // Shooting: begins a shot at `targetRnd`; the shot itself (`angle` is not read); the
    // idle sequence that re-arms after it.
    void autoShoot();
    engine::Sequence shoot(engine::Vec3 dir, float angle, float amplier);
    engine::Sequence playIdleState();

    // A hit by the player's arrow: `vel` is the contact's relative velocity, `playerdamage`
    // the arrow's damage with its fire bonus (ten times that on a head).
    void takeDamage(engine::Vec3 vel, int playerdamage);
    // Remembers a player's arrow that hurt this enemy (it is stuck in one of its parts).
    void addToListArrow(Arrow* arrow);
    // Recycles the stuck arrows that are showing and have hurt; empties the list.
    void recycleAllArrowChildren();
    // Five coins thrown out of the enemy, each sent on to the coin counter.
    void explodeCoins();
    // Kills at once, without sound or report (nothing in the game calls it).
    void headShot(engine::Vec3 vel);
    // The enemy's own end of the remains (the ragdoll's sequence does this work in play).
    engine::Sequence delayAndDestroy();
    // Puts the tree of `b` in the pose of `a`, node for node, its hinges on: the ragdoll
    // takes the dying archer's pose ("dequy": recursive).
    void dequyCopyTransform(engine::GameObject& a, engine::GameObject& b);

    // The aim's easing per physics step for a draw speed: 0.01 x `speed`, held at 1 so that
    // the aim settles (and the draw ends) at every level.
    [[nodiscard]] static float aimEasing(float speed);

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    // hp, hp0, speed, timeShoot, time, isAttcking, lockCountShoot, arrows held, shield.
    void dump(nlohmann::json& out) const override;

  private:
    // The steps run by actUpdate at every physics step.
    void stepShootClock();
    void stepUpDown();
    void stepShieldClock();
    // The ragdoll in this enemy's pose and sprites; returns the body to push.
    engine::Rigidbody* makeRagdoll();
    void copyTransform(engine::GameObject& a, engine::GameObject& b);
    // The death: the shared end of takeDamage and headShot after the health is 0.
    void pushRagdollAndDie(engine::Rigidbody* ragdollBody, engine::Vec3 vel);
    // After a hit that stopped the sequences: armed again once the hit animation is over,
    // and a raised shield lowered on its own time.
    engine::Sequence coRearmAfterHit();
    engine::Sequence coLowerShield(float seconds);
    // Appends a step to actUpdate, after the ones already there.
    void appendStep(std::function<void()> step);
    // The shield: shown for five seconds.
    engine::Sequence coActiveShield();
    // Shooting parameters by level: accuracy divisor and shot pace grow by `perLevel`, the
    // draw speed by `speedPerLevel` (the boss's grow three times as fast).
    void setShootingParameters(int perLevel, float speedPerLevel);

    bool isBoss_ = false;
    double shieldRaisedAt_ = 0;  // game time the shield last went up
};
