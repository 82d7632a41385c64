#include "player/LineBow.h"

void LineBow::updateKhiKeoday() {}
void LineBow::updateWhenIdle() {}
void LineBow::onStart() {}
