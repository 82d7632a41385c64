/*
 * Asks the store for its save problem every frame, words it, and touches the strip only when the
 * wording changes.
 */
#include "ui/SaveNotice.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/ui/Text.h"

std::string SaveNotice::message(const std::string& why, bool retries) {
    if (why.empty()) return {};
    std::string text = "Progress is not being saved: " + why + ".";
    text +=
        retries ? " The game keeps trying." : " This game's progress will be lost when it closes.";
    return text;
}

void SaveNotice::onUpdate() {
    const engine::Store& store = runtime().store();
    // Only a store backed by a file is said to keep trying.
    const std::string text =
        message(store.saveProblem(), store.backing() == engine::Store::Backing::File);
    // shown_ starts empty, so until a first problem appears the strip keeps the active state it
    // was built with.
    if (text == shown_) return;
    shown_ = text;
    engine::GameObject* strip = gameObject().child(0);
    if (!strip) return;
    strip->setActive(!text.empty());
    engine::GameObject* line = strip->child(0);
    if (auto* label = line ? line->getComponent<engine::Text>() : nullptr) label->setText(text);
}

void SaveNotice::dump(nlohmann::json& out) const {
    out["shown"] = shown_;
}
