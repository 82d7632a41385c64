/*
 * Turns a sprite's size and pivot into four world-space corners and submits them as one textured
 * quad.
 */
#include "engine/SpriteRenderer.h"

#include "engine/GameObject.h"

namespace engine {

void SpriteRenderer::worldCorners(Vec2 out[4]) const {
    const Vec2 size = sprite.size();
    // Puts the pivot at the local origin: size (2, 4) with pivot (0.5, 0.5) spans (-1, -2) to (1,
    // 2).
    const Vec2 lo{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y};
    const Vec2 hi = lo + size;
    const Affine2& m = gameObject().localToWorld();
    out[0] = m.transformPoint(Vec2{lo.x, lo.y});
    out[1] = m.transformPoint(Vec2{hi.x, lo.y});
    out[2] = m.transformPoint(Vec2{hi.x, hi.y});
    out[3] = m.transformPoint(Vec2{lo.x, hi.y});
}

void SpriteRenderer::render(RenderContext& ctx) {
    if (!sprite.valid()) return;
    Vec2 corners[4];
    worldCorners(corners);
    Vec2 uvMin = sprite.uvMin();
    Vec2 uvMax = sprite.uvMax();
    // Flipping swaps only texture coordinates, so the quad stays put even with an off-centre
    // pivot.
    if (flipX) std::swap(uvMin.x, uvMax.x);
    if (flipY) std::swap(uvMin.y, uvMax.y);
    ctx.blendMode = material.blend;
    ctx.drawQuad(sprite.texture, corners, color * material.color, uvMin, uvMax);
}

}  // namespace engine
