#pragma once
// Ten parts of a ragdoll by name: head, body, the two bones of each arm and each leg. No
// behaviour.

#include "engine/Component.h"

namespace engine {
class GameObject;
}

class RagdollPart : public engine::Component {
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
};
