#pragma once
// Sits on the root of a ramp: tilts it to the slope asked for and fades its colour with
// its distance from the current duel.
//
// The ramp it sits on has child 0 with a mesh renderer (the ramp's drawing, whose material
// colour is the fade), child 3 kept upright whatever the tilt, and children 3 onwards with
// sprite renderers tinted like child 0.

#include "engine/Component.h"

namespace engine {
class GameObject;
}

class GenRamp2 : public engine::Component {
  public:
    float width = 6;
    float h1 = 0;
    float h2 = 0;
    bool isLeftRight = false;

    // Stores the four values, tilts the ramp by atan((h2 - h1) / (2 width)) (counter-clockwise
    // when isLR is set, clockwise when not), keeps child 3 upright, then setColor(0).
    void reGenRamp(float width, float h1, float h2, bool isLR);
    // Tints child 0 and children 3 onwards with grey level deepColor (at or below 0: black).
    void setColor(float deepColor);

    // Turns `child` so that it stands upright in the world under its parent's pose. Under a
    // mirrored parent the rotation that does so is not the one that cancels the parent's.
    static void keepUpright(engine::GameObject& child);
};
