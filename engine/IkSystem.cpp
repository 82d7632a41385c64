/*
 * Keeps the solvers in creation order beside a sorted copy, which solveIK rebuilds after an add or
 * a reorder and then runs front to back.
 */
#include "engine/IkSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/IkSolver2D.h"

namespace engine {
namespace {

int depthOf(const IkSolver2D& solver) {
    int depth = 0;
    // A parentless root counts 1; an unset chain counts 0 and sorts first.
    for (const GameObject* o = solver.chainRoot(); o; o = o->parent()) ++depth;
    return depth;
}

}  // namespace

void IkSystem::add(IkSolver2D& solver) {
    if (std::find(solvers_.begin(), solvers_.end(), &solver) != solvers_.end()) return;
    solvers_.push_back(&solver);
    dirty_ = true;
}

void IkSystem::remove(IkSolver2D& solver) {
    std::erase(solvers_, &solver);
    // Removal does not mark the order dirty, so the pointer must leave this list too.
    std::erase(ordered_, &solver);
}

void IkSystem::solveIK() {
    if (dirty_) {
        // Chains are set up when the solvers are made; ordering once then is enough.
        ordered_ = solvers_;
        std::stable_sort(
            ordered_.begin(), ordered_.end(),
            [](const IkSolver2D* a, const IkSolver2D* b) { return depthOf(*a) < depthOf(*b); });
        dirty_ = false;
    }
    for (IkSolver2D* s : ordered_) {
        if (s->isActiveAndEnabled() && s->weight > 0) s->solve();
    }
}

}  // namespace engine
