#pragma once
// A backdrop image that fits its canvas to the screen height and starts at a random
// horizontal offset.

#include "engine/Component.h"

class BG : public engine::Component {
  public:
    void onStart() override;
};
