#pragma once
// The pictures of the ramps and the world's effects, painted by code once per graphics
// system and cached under their names: the ramp's cross-section (grass lid, earth body with
// stones, rocky underside), its decorations (tree, bushes, rocks, flowers) and the effect
// sprites (smoke puff, leaf, skull, spark).

namespace engine {
class Graphics;
class Texture;
}  // namespace engine

namespace content::RampArt {

// Pixels per world unit of every picture here.
inline constexpr float kPixelsPerUnit = 64;

// The ramp's cross-section covers x from -kGroundHalfWidth to +kGroundHalfWidth and y from
// kGroundBottom to kGroundTop, measured from the middle of its top surface.
inline constexpr float kGroundHalfWidth = 8;
inline constexpr float kGroundTop = 0.4f;
inline constexpr float kGroundBottom = -3.6f;
// Where the solid ground ends: half its length at the surface and its depth at the middle.
inline constexpr float kSurfaceHalfLength = 7.9f;
inline constexpr float kBodyDepth = 3.05f;

const engine::Texture& ground(engine::Graphics& graphics);
const engine::Texture& tree(engine::Graphics& graphics);
const engine::Texture& bush(engine::Graphics& graphics);
const engine::Texture& rock(engine::Graphics& graphics);
const engine::Texture& flowers(engine::Graphics& graphics);

const engine::Texture& smokePuff(engine::Graphics& graphics);
const engine::Texture& leaf(engine::Graphics& graphics);
const engine::Texture& skull(engine::Graphics& graphics);
const engine::Texture& spark(engine::Graphics& graphics);
const engine::Texture& raindrop(engine::Graphics& graphics);

}  // namespace content::RampArt
