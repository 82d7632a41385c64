/*
 * Captures the label's text once at creation and writes it back on each disable; a null label is
 * skipped.
 */
#include "ui/KeepDefaultText.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"

void KeepDefaultText::onCreate() {
    if (label) defaultText = label->text();
}

void KeepDefaultText::onDisable() {
    if (label) label->setText(defaultText);
}

void KeepDefaultText::dump(nlohmann::json& out) const {
    out["defaultText"] = defaultText;
}
