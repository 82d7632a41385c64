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
#include "player/ShotRules.h"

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
    static constexpr float kFullDraw = shot::kFullDraw;
    static constexpr float kMinShotDraw = shot::kMinShotDraw;
    static constexpr float kForcePerDraw = shot::kForcePerDraw;

    const engine::Template* prefabArrow = nullptr;
    // The bow hand's nocking points (the middle arrow, then the two more of a triple
    // shot) and the drawing hand.
    engine::GameObject* posLHand = nullptr;
    engine::GameObject* posLHand2 = nullptr;
    engine::GameObject* posLHand3 = nullptr;
    engine::GameObject* posRHand = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* boneKhuutay = nullptr;  // elbow bone of the aiming arm
    engine::GameObject* boneBow = nullptr;
    // The IK targets of the bow arm (ik01) and of the drawing arm (ik00).
    engine::GameObject* ik01 = nullptr;
    engine::GameObject* ik00 = nullptr;
    LineBow* lineBow = nullptr;
    // The arrow nocked now (empty while none is).
    engine::Weak<engine::Rigidbody> rg2D;
    // Facing -x (aiming to the left) instead of +x.
    bool isLeftRight = false;
    bool haveTripleArrow = false;
    bool isFiring = false;
    bool lockBooster = false;
    // The two more arrows of a triple shot.
    std::array<engine::Weak<engine::Rigidbody>, 2> rg2DEx{};
    // The drag's length in canvas units, 1..kFullDraw: how far the bow is drawn.
    float dist = 0;
    int hp = 0;
    int hp0 = 100;
    int def = 0;
    int atk = 0;
    // The ragdolls thrown at the death: facing +x (prefabsRagoll) or -x (prefabsRagoll2).
    const engine::Template* prefabsRagoll = nullptr;
    const engine::Template* prefabsRagoll2 = nullptr;
    DataBow* dataBow = nullptr;
    const engine::Template* paddlePrefabs = nullptr;
    std::vector<engine::LifeRef<ArrowEnemy>> listArrow;  // enemy arrows stuck in this archer
    // The ragdoll thrown at the death, and whether the one rescue has been used.
    engine::Weak<engine::Rigidbody> rigRagdoll;
    bool rescuredHero = false;
    int hpLost = 0;  // health the enemy's arrows took in this load of the play scene
    // Moving between ramps, toward `target`.
    bool isMoving = false;
    engine::Vec3 target{};
    // The rise and fall on the floating paddle: its sequence, the paddle, the bottom of
    // the swing.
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
