#pragma once
// Keeps a world sprite's picture inside the main camera's view across, sliding it sideways
// from its place under its parent (a caption over a head near the screen's edge).

#include "engine/Component.h"

class KeepInView : public engine::Component {
  public:
    // World units kept free between the picture and the view's edges.
    float margin = 0.3f;

    void onEnable() override;
    void onUpdate() override;

  private:
    void fit();
    float homeX_ = 0;
    bool homeKnown_ = false;
};
