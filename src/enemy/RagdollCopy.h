#pragma once
// The same ten parts as RagdollPart (`dau` head, `than` body, arms `tay`, legs `chan`),
// and a copy of another ragdoll's pose onto them (nothing in the game calls it).

#include "data/BodyParts.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

class RagdollPart;

class RagdollCopy : public engine::Component {
  public:
    ARCHER_RAGDOLL_FIELDS(engine::GameObject*)

    // Each of the ten parts takes the world position and rotation of `target`'s part.
    void copyPosAndDirection(const RagdollPart& target);
};
