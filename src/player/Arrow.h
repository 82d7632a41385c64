#pragma once
// The player's arrow: spawned from the object pool when the archer nocks, launched by the
// shot, turned along its path every frame, stuck with a fixed joint into what it hits
// (hurting an enemy, or an archer with an ArrowTarget, on the way) or knocked off a shield, and
// given back to the pool six seconds after the shot wherever it is.
//
// Template contract: a Rigidbody, a FixedJoint and a collider on the root; child 0 takes
// the arrow's layer with the root (its picture); child 1 is the mark shown once the arrow
// has stuck in an enemy. The trail and the three effects are set by the template.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "data/Layers.h"
#include "engine/Component.h"
#include "engine/Sequence.h"

namespace engine {
class Collider;
class FixedJoint;
class GameObject;
class ParticleSystem;
class Rigidbody;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

struct DataBow;

class Arrow : public engine::Component {
  public:
    // Mass in flight, and once stuck (so the weld hardly drags what it holds).
    static constexpr float kFlightMass = 0.06f;
    static constexpr float kStuckMass = 0.001f;
    // Seconds from the shot to the recycle.
    static constexpr float kRecycleDelay = 6;
    // Rotational spring of the weld, hertz.
    static constexpr float kStickFrequency = 8.1f;
    // Extra damage of a lit arrow.
    static constexpr int kFireDamage = 30;

    engine::Rigidbody* rig = nullptr;
    engine::FixedJoint* fixedJoint = nullptr;
    bool isMoving = true;  // false once created
    engine::TrailRenderer* trailRender = nullptr;
    bool isTakeDamage = false;
    engine::GameObject* particleBlood = nullptr;
    engine::ParticleSystem* particleEff = nullptr;
    engine::GameObject* particleFire = nullptr;
    int damage = 30;
    int firedamage = 0;
    // The layer it flies on once shot, back to "Arrow" each time the pool hands it out: the
    // two-player duel's upper archer shoots these arrows on "ArrowEnemy", so that they hit
    // the lower archer and pass through their own.
    int flightLayer = Layers::Arrow;
    engine::SpriteRenderer* spriteRenderArrow = nullptr;  // not used by the code
    DataBow* dataBow = nullptr;                           // not used by the code

    // The arrow was just launched (detached and made dynamic by the shot).
    void startMoving();
    // Fire damage on (whatever `flag` is); the fire effect shown when `flag`.
    void activeEffectFire(bool flag);
    void removeEffectFire();
    // Ends the arrow's sequences and gives it back to the pool.
    void myRecycle();
    void setDamage(int value);

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onCollisionBegin(const engine::Collision& collision) override;
    // isMoving, isTakeDamage, damage, firedamage.
    void dump(nlohmann::json& out) const override;

  private:
    engine::Sequence delayRecycle(float seconds);
    engine::Sequence recycleNextFrame();
    void setFlightLayer(int layer);
    void hideTrail();

    engine::Collider* collider_ = nullptr;
    // Shot since the last spawn. An arrow shown again while it still hangs in what it hit
    // (a pooled ramp reused with it inside) lost its recycle when it was hidden.
    bool launched_ = false;
    uint32_t life_ = 0;  // the life of the object the hooks last saw
};
