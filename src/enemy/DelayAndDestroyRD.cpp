/*
 * Runs one sequence from start to destruction: a short wait, a hold until the player's archer is
 * active, the request for the next segment, a longer wait, then the effect and the removal of its
 * own object.
 */
#include "enemy/DelayAndDestroyRD.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "player/ArcherMan.h"
#include "world/GameController.h"

void DelayAndDestroyRD::onStart() {
    startSequence(coDelayAndDestroy());
}

engine::Sequence DelayAndDestroyRD::coDelayAndDestroy() {
    co_await engine::waitSeconds(1);
    // Held while the player's archer is down: the next segment waits for its revival.
    while (!(ArcherMan::instance && ArcherMan::instance->gameObject().activeInHierarchy())) {
        co_await engine::waitFrameStep();
    }
    asked_ = true;
    if (GameController::instance) GameController::instance->genPosRandom();
    co_await engine::waitSeconds(5);
    // The skull is found by position in the tree, as the first child of the first child. If either
    // is missing, the effect is skipped and the ragdoll is still destroyed.
    engine::GameObject* body = gameObject().child(0);
    engine::GameObject* skull = body ? body->child(0) : nullptr;
    if (GameController::instance && skull) {
        GameController::instance->showEffSkullEnemyDie(skull->position());
    }
    gameObject().destroy();
}

void DelayAndDestroyRD::dump(nlohmann::json& out) const {
    out["timeDelay"] = timeDelay;
    out["asked"] = asked_;
}
