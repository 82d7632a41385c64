#pragma once
// Tells the player, on every screen, when progress is not reaching the disk: a strip at the
// top of the screen (child 0 of the object, its text child 0 of that) that says why in
// words ("the disk is full") and that the game keeps trying, shown while the store's last
// save failed and hidden again once a save goes through.

#include <string>

#include "engine/Component.h"

class SaveNotice : public engine::Component {
  public:
    void onUpdate() override;
    void dump(nlohmann::json& out) const override;
    // What the strip says for a store's save problem `why` ("" = nothing to say); `retries`
    // when the game goes on trying to save (a save file that refused a write), not when the
    // progress lives in memory for the whole run.
    [[nodiscard]] static std::string message(const std::string& why, bool retries);

  private:
    std::string shown_;
};
