#pragma once
// An archer's own fourteen body-part sprite renderers and its bow; dresses the archer
// from a posed sprite set.

#include "data/BodyParts.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class SpriteRenderer;
}

class SkinEnemy;

class Skin : public engine::Component {
  public:
    // head, body, tayphai1..3 (right arm, upper to lower), taytrai1..3 (left arm),
    // chanphai1..3 (right leg), chantrai1..3 (left leg): the table of BodyParts.h.
    ARCHER_BODY_PART_FIELDS(engine::SpriteRenderer*)
    engine::SpriteRenderer* bow = nullptr;

    // The fourteen parts in their fixed order (see BodyParts.h).
    [[nodiscard]] BodyParts parts() const { return bodyPartsOf(*this); }
    void setParts(const BodyParts& parts) { setBodyParts(*this, parts); }

    void setSkin(SkinEnemy* skin, engine::Vec3 ofs);
};
