#pragma once
// A subsystem of the engine (physics world, drawing, audio, UI input...). The runtime
// creates one of each kind on first use and calls it at fixed points of the frame.

#include <span>

#include "engine/Input.h"

namespace engine {

class Runtime;
class Scene;

class EngineSystem {
  public:
    explicit EngineSystem(Runtime& runtime) : runtime_(runtime) {}
    virtual ~EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;

    // Frame phases, in this order (see Runtime.h).
    virtual void processInput(std::span<const PointerEvent> /*events*/) {}
    // One world step of `dt` seconds; reports of the step are delivered inside.
    virtual void stepPhysics(float /*dt*/) {}
    virtual void animate(float /*dt*/) {}
    virtual void solveIK() {}
    // Every frame after IK, whether or not the frame draws: state that moves with the
    // frame but lives in drawing components (trails, particles). `dt` is the game step.
    virtual void lateUpdate(float /*dt*/) {}
    // Only in frames that draw (see Runtime::frameDraws). Must not change anything the
    // simulation reads.
    virtual void draw() {}
    // Called before a scene's objects are destroyed on a load.
    virtual void onSceneUnloading(Scene& /*scene*/) {}

    [[nodiscard]] Runtime& runtime() const { return runtime_; }

  private:
    Runtime& runtime_;
};

}  // namespace engine
