#include "player/ArcherMan.h"

void ArcherMan::movetoUpDown() {}
void ArcherMan::stopMovetoUpDown() {}
void ArcherMan::prepareArrow() {}
void ArcherMan::disableShield() {}
void ArcherMan::recycleAllArrowChildren() {}
void ArcherMan::onCreate() {}
void ArcherMan::onStart() {}
void ArcherMan::onDestroy() {}
