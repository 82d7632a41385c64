#pragma once
// A posed sprite set: the fourteen body-part sprite renderers of one look, posed around
// the world origin. No behaviour; archers are dressed from it by Skin::setSkin.

#include <array>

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

    // The fourteen parts in their fixed order (head, body, right arm, left arm, right
    // leg, left leg).
    [[nodiscard]] std::array<engine::SpriteRenderer*, 14> parts() const {
        return {head,     body,      tayphai1,  tayphai2,  tayphai3,  taytrai1,  taytrai2,
                taytrai3, chanphai1, chanphai2, chanphai3, chantrai1, chantrai2, chantrai3};
    }
};
