#pragma once
// An archer's own fourteen body-part sprite renderers and its bow; dresses the archer
// from a posed sprite set.

#include <array>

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

    [[nodiscard]] std::array<engine::SpriteRenderer*, 14> parts() const {
        return {head,     body,      tayphai1,  tayphai2,  tayphai3,  taytrai1,  taytrai2,
                taytrai3, chanphai1, chanphai2, chanphai3, chantrai1, chantrai2, chantrai3};
    }

    void setSkin(SkinEnemy* skin, engine::Vec3 ofs);
};
