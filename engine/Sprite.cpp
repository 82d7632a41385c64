/*
 * Works out which part of a texture a sprite shows, in pixels, world units and texture
 * coordinates. The size and coordinate methods all start from pixelRect(), which holds the rule
 * for an empty rect.
 */
#include "engine/Sprite.h"

#include <algorithm>

#include "engine/Graphics.h"

namespace engine {

Sprite Sprite::of(const Texture& texture, float pixelsPerUnit, Vec2 pivot) {
    Sprite s;
    // Only the address is kept, so the texture must outlive the sprite.
    s.texture = &texture;
    s.pixelsPerUnit = pixelsPerUnit;
    s.pivot = pivot;
    return s;
}

PixelRect Sprite::pixelRect() const {
    if (!texture) return {};
    if (rect.w <= 0 || rect.h <= 0) return {0, 0, texture->width(), texture->height()};
    return rect;
}

Vec2 Sprite::size() const {
    const PixelRect r = pixelRect();
    // A scale of 0 or less falls back to 100, so 50 pixels become 0.5 units.
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return {static_cast<float>(r.w) / ppu, static_cast<float>(r.h) / ppu};
}

Vec2 Sprite::uvMin() const {
    if (!texture) return {0, 0};
    const PixelRect r = pixelRect();
    return {static_cast<float>(r.x) / static_cast<float>(std::max(texture->width(), 1)),
            static_cast<float>(r.y) / static_cast<float>(std::max(texture->height(), 1))};
}

// For x 64 and w 32 in a texture 256 wide, u runs from 0.25 to 0.375.
Vec2 Sprite::uvMax() const {
    if (!texture) return {1, 1};
    const PixelRect r = pixelRect();
    return {static_cast<float>(r.x + r.w) / static_cast<float>(std::max(texture->width(), 1)),
            static_cast<float>(r.y + r.h) / static_cast<float>(std::max(texture->height(), 1))};
}

}  // namespace engine
