#pragma once
// The player's archer: one component on the root of the archer (tagged "Player"). Aims
// and shoots from the touch pad's drags, moves between ramps, takes hits.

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
class GameObject;
class Rigidbody;
}  // namespace engine

struct DataBow;
class LineBow;
class ArrowEnemy;

class ArcherMan : public engine::Component {
  public:
    static inline ArcherMan* instance = nullptr;
    // Health carried over to the next level; in memory only.
    static inline int lastHP = 0;
    // The drag in canvas units: its length counts up to the full draw; a release shoots
    // only past the shortest; the shot's force is the draw times the force per unit.
    static constexpr float kFullDraw = 180;
    static constexpr float kMinShotDraw = 50;
    static constexpr float kForcePerDraw = 0.25f;
    // The push a shot gives a nocked `arrow` with force factor `amplier`: along the arrow's
    // own axis (its drawn x axis points the way the archer faces), by the factor's size. It
    // acts once, over the next physics step.
    [[nodiscard]] static engine::Vec2 launchForce(const engine::GameObject& arrow, float amplier);

    const engine::Template* prefabArrow = nullptr;
    engine::GameObject* posLHand = nullptr;
    engine::GameObject* posLHand2 = nullptr;
    engine::GameObject* posLHand3 = nullptr;
    engine::GameObject* posRHand = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* boneKhuutay = nullptr;  // elbow bone of the aiming arm
    engine::GameObject* boneBow = nullptr;
    engine::GameObject* ik01 = nullptr;
    engine::GameObject* ik00 = nullptr;
    LineBow* lineBow = nullptr;
    engine::Weak<engine::Rigidbody> rg2D;
    bool isLeftRight = false;
    bool haveTripleArrow = false;
    bool isFiring = false;
    bool lockBooster = false;
    std::array<engine::Weak<engine::Rigidbody>, 2> rg2DEx{};
    float dist = 0;
    int hp = 0;
    int hp0 = 100;
    int def = 0;
    int atk = 0;
    const engine::Template* prefabsRagoll = nullptr;
    const engine::Template* prefabsRagoll2 = nullptr;
    DataBow* dataBow = nullptr;
    const engine::Template* paddlePrefabs = nullptr;
    std::vector<engine::LifeRef<ArrowEnemy>> listArrow;  // enemy arrows stuck in this archer
    engine::Weak<engine::Rigidbody> rigRagdoll;
    bool rescuredHero = false;
    bool isMoving = false;
    engine::Vec3 target{};
    engine::SequenceId coMVTD = 0;
    engine::Weak<engine::GameObject> goPaddle;
    engine::Vec3 pos0{};

    // Movement between ramps.
    void moveToTarget(engine::Vec3 target, std::function<void()> actDone);
    void jumpToTarget(engine::Vec3 pos, std::function<void()> actDone);
    void movetoUpDown();
    void stopMovetoUpDown();

    // Arrows in the hand.
    void prepareArrow();
    // Nocks the main arrow and the two extras of a triple shot, filling the empty slots.
    void prepareTripleArrow();
    // Lights the nocked arrows; in rain the fire goes out after two seconds if they are
    // still nocked.
    void setFireArrow();
    // Takes defence and attack from the current bow again (full health stays).
    void updateNewInfo();
    // The idle sequence: back to the idle pose, then nocks the next arrow.
    engine::Sequence playIdleState();

    // The touch pad's listeners: pointer down, drag (aims), release (shoots).
    void onPointerDownPad();
    void onPointerDragPad();
    void onPointerUpPad();
    // The pad stopped hearing a held drag: the string goes slack and the animation takes
    // the arms back; no shot, and the nocked arrow stays in the hand.
    void onPointerCancelPad();

    // ---- health, shield, death and revival ----
    // An enemy arrow hit the archer: `damage` (30 on the body, 90 on the head) plus twice
    // the level number minus the bow's defence, never below 0; at 0 health it dies. `dir`
    // is the arrow's velocity against the archer, the push the ragdoll gets.
    void takeDamage(engine::Vec2 dir, int damage);
    // Records an enemy arrow that hit the archer, to be cleared later.
    void addToListArrow(ArrowEnemy* arrow);
    // Gives back to the pool the recorded enemy arrows still stuck and showing.
    void recycleAllArrowChildren();
    // A ragdoll in the archer's skin and pose, facing its way; returns its thrown body.
    engine::Rigidbody* makeRagdoll();
    // Copies the pose and pictures of hierarchy `a` onto `b`, node by node, as far as both
    // go ("dequy": recursive).
    void dequyCopyTransform(engine::GameObject* a, engine::GameObject* b);
    void copyTransform(engine::GameObject* a, engine::GameObject* b);
    // Revival after the rescue: full health, standing again where it died.
    void continueMyMan();
    // The full-health booster.
    void fullHP();
    // The shield (child 2) up for 5 seconds of game time.
    engine::Sequence coActiveShield();
    void activeShield();
    void disableShield();
    void setFullHP();
    void setLastHP();
    void saveLastHP();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    // Aiming (dist, haveTripleArrow, isFiring, lockBooster) and health (hp, hp0, atk,
    // def, lastHP, rescuredHero, the shield, the ragdoll).
    void dump(nlohmann::json& out) const override;

  private:
    // Launches every nocked arrow with force factor `amplier` (draw length / 4 times the
    // archer's x scale).
    void shoot(float amplier);
    // A kinematic arrow from the pool under `holder`, at local scale (1, 1, 1) and turned
    // 180 degrees; its rigid body.
    engine::Rigidbody* nockAt(engine::GameObject& holder);
    void launch(engine::Rigidbody& body, float amplier);
    engine::Sequence coFireExpiry();
    engine::Sequence coRun(std::function<void()> actDone);
    engine::Sequence coJump(engine::Vec3 pos, std::function<void()> actDone);
    engine::Sequence coUpDown();

    // The move between ramps under way (a hop, or the run after it) until its callback is
    // made: a death cuts it short, and the revival starts it again, so the level goes on.
    std::function<void()> moveUnderWay_;
};
