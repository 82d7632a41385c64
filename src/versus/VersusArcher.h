#pragma once
// One archer of the two-player duel, on the root of its rig (the player's rig for the lower
// player, the enemy's for the upper one): aimed by a person through its own touch pad with
// the campaign's draw, release and gauge rules (player/ShotRules), shooting the player's
// arrows, hurt by the other side's through its ArrowTarget, with one shield and one fire
// arrow a round.

#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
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

class LineBow;
class TouchPad;
struct ArrowHit;

class VersusArcher : public engine::Component {
  public:
    // Seconds a raised shield stays up, as the campaign's.
    static constexpr float kShieldSeconds = 5;

    int side = 0;  // 0: player 1, the lower one; 1: player 2, the upper one
    TouchPad* pad = nullptr;
    shot::Arms arms;
    const engine::Template* prefabArrow = nullptr;
    const engine::Template* ragdoll = nullptr;  // the remains, for the archer's facing
    engine::Animator* animator = nullptr;
    const char* idleClip = "idle";
    LineBow* lineBow = nullptr;
    engine::GameObject* shield = nullptr;
    // Where it stands and which way it faces (x scale): -x for the upper archer.
    engine::Vec3 standAt{};
    float facing = 1;
    // The layer its arrows fly on: one the other archer's parts meet and its own do not.
    int flightLayer = 0;

    int hp = 0;
    int hp0 = 100;
    int atk = 0;
    int def = 0;
    float gauge = 1;  // 0..1; a shot needs it full
    float dist = 0;   // the draw of the drag under way
    bool shieldUsed = false;
    bool fireUsed = false;
    bool fireLit = false;  // the nocked arrow burns
    int shots = 0;         // arrows shot this round
    int hits = 0;          // arrows that hurt it this round

    // Runs when the archer falls, and after every hit that hurt (`taken` the health lost).
    std::function<void(VersusArcher&)> onFallen;
    std::function<void(VersusArcher&, int taken, bool head)> onHurt;

    // A new round: full health `fullHp`, the bow's attack and defence, standing at its place
    // with an arrow nocked and its pad on.
    void startRound(int fullHp, int attack, int defence);
    // The round is over for this archer: its pad off, any drag dropped, and hits from now on
    // cost nothing.
    void stopRound();
    // Drops the drag under way (the game pauses): its release shoots nothing.
    void cancelDrag();
    // The once-a-round powers, as the campaign's boosters work: a shield for five seconds,
    // fire on the nocked arrow. False when already used this round or not possible now.
    bool raiseShield();
    bool lightArrow();

    [[nodiscard]] bool alive() const { return hp > 0; }
    [[nodiscard]] bool shieldUp() const;
    [[nodiscard]] engine::Rigidbody* nockedArrow() const { return nocked_.get(); }
    [[nodiscard]] bool dragShown() const;

    void onCreate() override;
    void onUpdate() override;
    // side, hp, hp0, atk, def, gauge, dist, shots, hits, the powers, nocked.
    void dump(nlohmann::json& out) const override;

  private:
    void onPointerDown();
    void onPointerDrag();
    void onPointerUp();
    void takeHit(const ArrowHit& hit);
    void fall(engine::Vec2 push);
    void nock();
    void shoot(float amplier);
    void hideMarkers();
    // Gives back to the pool the arrows stuck in this archer (not the one it holds).
    void recycleStuckArrows();
    engine::Sequence coIdle();
    engine::Sequence coShield();

    engine::Weak<engine::Rigidbody> nocked_;
    engine::Weak<engine::GameObject> remains_;
    bool inRound_ = false;
};
