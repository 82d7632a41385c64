#pragma once
// An archer's own fourteen body-part sprite renderers and its bow; dresses the archer
// from a posed sprite set.

#include "enemy/BodyParts.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class SpriteRenderer;
}

class SkinEnemy;

class Skin : public engine::Component {
  public:
    engine::SpriteRenderer* head = nullptr;
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* tayphai1 = nullptr;
    engine::SpriteRenderer* tayphai2 = nullptr;
    engine::SpriteRenderer* tayphai3 = nullptr;
    engine::SpriteRenderer* taytrai1 = nullptr;
    engine::SpriteRenderer* taytrai2 = nullptr;
    engine::SpriteRenderer* taytrai3 = nullptr;
    engine::SpriteRenderer* chanphai1 = nullptr;
    engine::SpriteRenderer* chanphai2 = nullptr;
    engine::SpriteRenderer* chanphai3 = nullptr;
    engine::SpriteRenderer* chantrai1 = nullptr;
    engine::SpriteRenderer* chantrai2 = nullptr;
    engine::SpriteRenderer* chantrai3 = nullptr;
    engine::SpriteRenderer* bow = nullptr;

    // The fourteen parts in their fixed order (see BodyParts.h).
    [[nodiscard]] BodyParts parts() const { return bodyPartsOf(*this); }
    void setParts(const BodyParts& parts) { setBodyParts(*this, parts); }

    void setSkin(SkinEnemy* skin, engine::Vec3 ofs);
};
