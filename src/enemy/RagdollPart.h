#pragma once
// Ten parts of a ragdoll by name, in the body-part table's order: `dau` (head), `than`
// (body), the two bones of each arm (`tay`) and each leg (`chan`). No behaviour.

#include "data/BodyParts.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

class RagdollPart : public engine::Component {
  public:
    ARCHER_RAGDOLL_FIELDS(engine::GameObject*)
};
