#pragma once
// The first-level hint panel; its button hides it. While it is up the world waits under it:
// game time stands still (nothing moves, no enemy shoots) and comes back when it is hidden.

#include "engine/Component.h"

class PanelTutorial : public engine::Component {
  public:
    void hidePanel();
    [[nodiscard]] std::string typeName() const override { return "PanelTutorial"; }

    void onEnable() override;
    // Keeps the world waiting: a dialog closed over the hint (the pause menu) gives the
    // game its time back on the way out.
    void onUpdate() override;
    void onDisable() override;

  private:
    bool holding_ = false;
};
