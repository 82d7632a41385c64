#include "ui/DelayDisable.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

void DelayDisable::onEnable() {
    // Hiding the object ends the sequence, so each showing counts from its own start.
    startSequence(coHide());
}

engine::Sequence DelayDisable::coHide() {
    co_await engine::waitSeconds(time);
    gameObject().setActive(false);
}

void DelayDisable::dump(nlohmann::json& out) const {
    out["time"] = time;
}
