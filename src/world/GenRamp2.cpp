#include "world/GenRamp2.h"

void GenRamp2::reGenRamp(float /*width*/, float /*h1*/, float /*h2*/, bool /*isLR*/) {}
void GenRamp2::setColor(float /*deepColor*/) {}
