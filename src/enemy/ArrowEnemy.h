#pragma once
// The arrow an enemy shoots: spawned from the pool in the enemy's hand at each arming,
// launched by the shot, turned along its flight, stuck into what it meets first (hurting
// the player's archer, more on the head) or glanced off the player's shield, and removed
// eight seconds after the launch.
//
// Template contract: a Rigidbody, a FixedJoint and a collider on the root; child 0 takes
// the arrow's layer with the root; a trail somewhere below; `particleBlood` hidden, with a
// ParticleSystem. The Rigidbody's mass as built is the flight mass, restored at each reuse.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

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

class ArrowEnemy : public engine::Component {
  public:
    // Seconds from the launch to the removal.
    static constexpr float kRemoveDelay = 8;
    // Rotational spring of the weld once stuck, hertz; and the mass once stuck, so that
    // the weld hardly drags what it holds.
    static constexpr float kStickFrequency = 4.1f;
    static constexpr float kStuckMass = 0.001f;
    // Damage passed to the player's archer: a head, anything else.
    static constexpr int kHeadDamage = 90;
    static constexpr int kBodyDamage = 30;

    engine::Rigidbody* rig = nullptr;
    engine::FixedJoint* fixedJoint = nullptr;
    bool isMoving = true;
    engine::TrailRenderer* trailRender = nullptr;
    bool isTakeDamage = false;
    engine::GameObject* particleBlood = nullptr;
    engine::SpriteRenderer* spriteRenderArrow = nullptr;
    DataBow* dataBow = nullptr;
    int indexBow = 0;  // drawn at creation and at each reuse; nothing reads it

    // Launches the flight: layer "ArrowEnemy", trail on, removal in eight seconds. Called
    // by the enemy after it detached the arrow and made it dynamic, before the launch force.
    void startMoving();
    // Removes the arrow now (its removal sequence stops first, so twice is harmless).
    void myRecycle();
    // The picture of bow `index`'s arrows (nothing in the game calls it).
    void setArrowTyep(int index);

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onCollisionBegin(const engine::Collision& collision) override;
    // isMoving, isTakeDamage, layer, stuck, velocity.
    void dump(nlohmann::json& out) const override;

  private:
    engine::Sequence delayRecycle(float seconds);
    void startNextLife();
    void drawIndexBow();
    void setFlightLayer(int layer);
    void hideTrail();

    engine::Collider* collider_ = nullptr;
    engine::ParticleSystem* bloodSpray_ = nullptr;
    float flightMass_ = 0;
    uint32_t life_ = 0;  // the life of the object the hooks last saw
    bool launched_ = false;
};
