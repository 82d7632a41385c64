#pragma once
// Pictures by name, one catalogue per runtime. Whatever makes a picture files it here with
// its pivot and scale as it makes the texture of the same name; code that knows a picture
// only by its name (the bow an archer holds, a card of the shop) asks for it here and
// need not know who painted it.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/EngineSystem.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteCatalogue : public EngineSystem {
  public:
    using EngineSystem::EngineSystem;

    // Files the texture called `name` (made now or later) as a sprite with this pivot (0..1
    // of its size from the bottom-left) and scale; filing a name again replaces it.
    void add(const std::string& name, Vec2 pivot, float pixelsPerUnit);
    // The whole texture called `name` as filed; an empty sprite when the name was never
    // filed or there is no such texture.
    [[nodiscard]] Sprite find(std::string_view name) const;

  private:
    struct Entry {
        Vec2 pivot;
        float pixelsPerUnit = 100;
    };
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
