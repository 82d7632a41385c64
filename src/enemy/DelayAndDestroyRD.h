#pragma once
// On the root of an enemy's ragdoll: a second after the death, once the player's archer
// is up, asks the level driver for the next segment; five seconds later leaves the skull
// effect where the body lies and destroys the ragdoll.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Sequence.h"

class DelayAndDestroyRD : public engine::Component {
  public:
    float timeDelay = 3;  // declared; the waits are fixed

    void onStart() override;
    // timeDelay, asked (whether the next segment was asked for).
    void dump(nlohmann::json& out) const override;

  private:
    engine::Sequence coDelayAndDestroy();

    bool asked_ = false;
};
