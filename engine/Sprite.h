#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale, so that a
// sprite renderer knows how big to draw it in the world and where its object sits on it.

#include "engine/Math.h"

namespace engine {

class Texture;

// A rectangle in texture pixels, y down from the top row.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Sprite {
    const Texture* texture = nullptr;
    // The part of the texture; empty (w or h 0) means the whole texture.
    PixelRect rect;
    // Where the object sits on the sprite: 0..1 of its size from the bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    // Texture pixels per world unit.
    float pixelsPerUnit = 100;

    // The whole of `texture`.
    static Sprite of(const Texture& texture, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});

    [[nodiscard]] bool valid() const { return texture != nullptr; }
    // The rect actually drawn (the whole texture when `rect` is empty).
    [[nodiscard]] PixelRect pixelRect() const;
    // Size in world units.
    [[nodiscard]] Vec2 size() const;
    // Texture coordinates of the rect, v down (SDL's): top-left and bottom-right.
    [[nodiscard]] Vec2 uvMin() const;
    [[nodiscard]] Vec2 uvMax() const;
};

}  // namespace engine
