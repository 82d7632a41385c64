#pragma once
// The 2D physics world: one per runtime, made on first use by the first rigid body,
// collider or joint. Each physics step it
//   1. brings the world in line with the scene: bodies whose transform was moved from
//      outside are put there (kinematic ones follow their transform this way), colliders
//      that were moved, re-scaled, re-shaped or re-layered are rebuilt, masses and joints
//      are brought up to date;
//   2. steps the simulation (8 velocity and 3 position iterations);
//   3. writes the pose of every moving body back to its object;
//   4. delivers the collision-begin reports gathered during the step (see Collision.h).
// Anything may be changed from inside a report: bodies, colliders and joints are never
// touched while the simulation runs.
//
// Layers: which layers touch is the collision matrix. The world starts from the runtime's
// layer table (RuntimeConfig::layers, filled by the game at start; see LayerTable.h) and
// can change it at run time.

#include <cstdint>
#include <memory>

#include "engine/EngineSystem.h"
#include "engine/LayerTable.h"
#include "engine/Math.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
  public:
    static constexpr int kMaxLayers = LayerTable::kMaxLayers;

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    // Units per second squared; (0, -9.81) by default.
    [[nodiscard]] Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    [[nodiscard]] bool layersCollide(int layerA, int layerB) const;
    void setLayersCollide(int layerA, int layerB, bool collide);
    // Back to the matrix of the runtime's layer table.
    void resetCollisionMatrix();

    int velocityIterations = 8;
    int positionIterations = 3;

    // Kinematic bodies that follow their transform (their own velocity nil) are carried
    // to it by velocity over the step when it moved by at most kLongestFollow units and
    // kWidestFollowTurn radians since the last step; off, or beyond that, they are put
    // there at once.
    bool followByVelocity = true;
    static constexpr float kLongestFollow = 1.0f;
    static constexpr float kWidestFollowTurn = 0.5f;
    // An awake dynamic body turned from outside by at most kWidestFollowTurn radians while
    // it stays within kLongestInPlaceMove units of where the last step left it (an arrow
    // turned along its path) is turned in place: its shapes move in the broad phase with
    // the step that follows, not before it. Off, or anything else, is put there at once.
    bool turnInPlace = true;
    static constexpr float kLongestInPlaceMove = 1e-4f;

    // What the last step cost: the whole of it here (bringing the world in line, Box2D's
    // step, writing back, the reports), and Box2D's step alone.
    struct StepTimes {
        double layerMs = 0;
        double box2dMs = 0;
    };
    [[nodiscard]] const StepTimes& lastStepTimes() const { return lastStep_; }

    void stepPhysics(float dt) override;

    // A hash of every simulated body's position, angle and velocities, for replay checks.
    [[nodiscard]] uint64_t stateHash() const;
    // Rigid bodies and static colliders in the world now.
    [[nodiscard]] size_t bodyCount() const;

  private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    struct Impl;

    // Called by the components.
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void applyBodyType(Rigidbody& rb);
    void refilter(Rigidbody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);

    void sync(float dt);
    void stopFollowing(Rigidbody& rb);
    // Puts a body carried over this step where its object is, at once.
    void settle(Rigidbody& rb);
    void syncCollider(Collider& c);
    void resolveOwner(Collider& c);
    void rebuildPieces(Collider& c);
    void dropPieces(Collider& c);
    void applyMass(Rigidbody& rb);
    // The joint's own rigid body: the first live one on its object, as getComponent finds it.
    Rigidbody* ownBodyOf(Joint& j);
    void syncJoint(Joint& j);
    void buildJoint(Joint& j);
    void destroyJoint(Joint& j);
    void writeBack();
    void deliverReports();

    std::unique_ptr<Impl> impl_;
    StepTimes lastStep_;
};

}  // namespace engine
