#pragma once
// The first-level hint panel; its button hides it.

#include "engine/Component.h"

class PanelTutorial : public engine::Component {
  public:
    void hidePanel();
    [[nodiscard]] std::string typeName() const override { return "PanelTutorial"; }
};
