#pragma once
// The arrow an enemy shoots. Only what the player's archer reads of a stuck arrow is here
// yet: whether it has had its hurting contact, and its removal.

#include "engine/Component.h"

class ArrowEnemy : public engine::Component {
  public:
    // The arrow has had its one contact that can hurt.
    bool isTakeDamage = false;

    // Removes the arrow now: its sequences stop and it goes back through the pool.
    void myRecycle();
};
