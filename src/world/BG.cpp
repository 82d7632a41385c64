#include "world/BG.h"

void BG::onStart() {}
