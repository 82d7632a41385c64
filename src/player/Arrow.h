#pragma once
// The player's arrow. What an enemy reads of an arrow stuck in it is here: whether it has
// had its hurting contact, and its removal.

#include "engine/Component.h"

class Arrow : public engine::Component {
  public:
    bool isTakeDamage = false;

    // Ends the arrow's sequences and gives it back to the pool.
    void myRecycle();
};
