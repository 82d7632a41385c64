#pragma once
// The same ten parts as RagdollPart, and a copy of another ragdoll's pose onto them
// (nothing in the game calls it).

#include <array>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

class RagdollPart;

class RagdollCopy : public engine::Component {
  public:
    engine::GameObject* dau = nullptr;   // head
    engine::GameObject* than = nullptr;  // body
    engine::GameObject* tayphai1 = nullptr;
    engine::GameObject* tayphai2 = nullptr;
    engine::GameObject* taytrai1 = nullptr;
    engine::GameObject* taytrai2 = nullptr;
    engine::GameObject* chanphai1 = nullptr;
    engine::GameObject* chanphai2 = nullptr;
    engine::GameObject* chantrai1 = nullptr;
    engine::GameObject* chantrai2 = nullptr;

    // Each of the ten parts takes the world position and rotation of `target`'s part.
    void copyPosAndDirection(const RagdollPart& target);
};
