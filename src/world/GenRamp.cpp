#include "world/GenRamp.h"

void GenRamp::reGenRamp(float /*width*/, float /*h1*/, float /*h2*/, bool /*isLR*/) {}
void GenRamp::setColor(float /*deepColor*/) {}
void GenRamp::onCreate() {}
