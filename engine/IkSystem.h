#pragma once
// Runs every active and enabled IK solver in the IK phase of the frame (after animation).
// Solvers whose chain starts nearer the hierarchy root go first, so a chain that carries
// another (a body turned by one solver, an arm on it by the next) is settled before the
// one it carries; solvers at the same depth keep the order they were created in.

#include <vector>

#include "engine/EngineSystem.h"

namespace engine {

class IkSolver2D;

class IkSystem : public EngineSystem {
  public:
    using EngineSystem::EngineSystem;

    void add(IkSolver2D& solver);
    void remove(IkSolver2D& solver);
    // A solver's chain changed: work out the order again before the next solve.
    void reorder() { dirty_ = true; }
    void solveIK() override;

  private:
    std::vector<IkSolver2D*> solvers_;  // creation order
    std::vector<IkSolver2D*> ordered_;  // solving order
    bool dirty_ = false;
};

}  // namespace engine
