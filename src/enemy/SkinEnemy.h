#pragma once
// A posed sprite set: the fourteen body-part sprite renderers of one look, posed around
// the world origin. No behaviour; archers are dressed from it by Skin::setSkin.

#include "data/BodyParts.h"
#include "engine/Component.h"

namespace engine {
class SpriteRenderer;
}

class SkinEnemy : public engine::Component {
  public:
    // head, body, tayphai1..3 (right arm, upper to lower), taytrai1..3 (left arm),
    // chanphai1..3 (right leg), chantrai1..3 (left leg): the table of BodyParts.h.
    ARCHER_BODY_PART_FIELDS(engine::SpriteRenderer*)

    // The fourteen parts in their fixed order (see BodyParts.h).
    [[nodiscard]] BodyParts parts() const { return bodyPartsOf(*this); }
    void setParts(const BodyParts& parts) { setBodyParts(*this, parts); }
};
