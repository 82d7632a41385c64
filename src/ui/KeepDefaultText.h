#pragma once
// Puts a label back to the text it was built with each time its object is hidden. The
// message box wears it: the booster popup writes its "not enough coins" message into the
// box, and the next failed video must not show that message.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"

namespace engine {
class Text;
}

class KeepDefaultText : public engine::Component {
  public:
    engine::Text* label = nullptr;
    std::string defaultText;  // taken from the label at creation

    [[nodiscard]] std::string typeName() const override { return "KeepDefaultText"; }
    void dump(nlohmann::json& out) const override;
    void onCreate() override;
    void onDisable() override;
};
