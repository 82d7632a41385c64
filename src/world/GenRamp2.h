#pragma once
// Sits on the root of a ramp: tilts it to the slope asked for and fades its colour with
// its distance from the current duel.

#include "engine/Component.h"

class GenRamp2 : public engine::Component {
public:
    float width = 6;
    float h1 = 0;
    float h2 = 0;
    bool isLeftRight = false;

    void reGenRamp(float width, float h1, float h2, bool isLR);
    void setColor(float deepColor);
};
