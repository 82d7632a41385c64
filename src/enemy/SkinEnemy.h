#pragma once
// A posed sprite set: the fourteen body-part sprite renderers of one look, posed around
// the world origin. No behaviour; archers are dressed from it by Skin::setSkin.

#include "enemy/BodyParts.h"
#include "engine/Component.h"

namespace engine {
class SpriteRenderer;
}

class SkinEnemy : public engine::Component {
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

    // The fourteen parts in their fixed order (see BodyParts.h).
    [[nodiscard]] BodyParts parts() const { return bodyPartsOf(*this); }
    void setParts(const BodyParts& parts) { setBodyParts(*this, parts); }
};
