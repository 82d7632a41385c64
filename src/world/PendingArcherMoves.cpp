// The player archer's hop and run are declared by ArcherMan but defined with the rest of
// its movement, on the player's side. Until that lands these stand in for them, doing
// nothing (as the real ones do while the archer is hidden), so that the level driver links.
// They are weak: the real definitions replace them as soon as they are linked in, and this
// file can then be deleted.

#include "player/ArcherMan.h"

__attribute__((weak)) void ArcherMan::moveToTarget(engine::Vec3 /*target*/,
                                                   std::function<void()> /*actDone*/) {}
__attribute__((weak)) void ArcherMan::jumpToTarget(engine::Vec3 /*pos*/,
                                                   std::function<void()> /*actDone*/) {}
