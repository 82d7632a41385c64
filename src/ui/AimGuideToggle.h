#pragma once
// The settings' switch for the aiming dots: "AUTO" (the first levels only) or "ALWAYS".
// Shows the stored choice whenever its panel opens; a press flips and saves it.

#include "engine/Component.h"

namespace engine {
class Text;
}

class AimGuideToggle : public engine::Component {
  public:
    engine::Text* caption = nullptr;

    void toggle();
    void onEnable() override;

  private:
    void show();
};
