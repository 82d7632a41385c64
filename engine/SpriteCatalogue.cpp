/*
 * Keeps pivot and scale by name and joins them with the texture of that name at each lookup, so a
 * texture made after its entry is still found.
 */
#include "engine/SpriteCatalogue.h"

#include "engine/Graphics.h"
#include "engine/Runtime.h"

namespace engine {

void SpriteCatalogue::add(const std::string& name, Vec2 pivot, float pixelsPerUnit) {
    entries_[name] = Entry{pivot, pixelsPerUnit};
}

Sprite SpriteCatalogue::find(std::string_view name) const {
    const std::string key(name);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    const Texture* t = runtime().system<Graphics>().texture(key);
    if (!t) return {};
    return Sprite::of(*t, it->second.pixelsPerUnit, it->second.pivot);
}

}  // namespace engine
