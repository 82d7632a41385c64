#pragma once
// The pictures of the obstacles between the archers, painted by code once per run and
// uploaded once per graphics system: a toothed steel saw blade and its track, a weathered
// wooden bar and the rope it hangs from, an iron chain link and the weight it holds.

namespace engine {
class Graphics;
class Texture;
}  // namespace engine

namespace content::ObstacleArt {

// Pixels per world unit of every picture here.
inline constexpr float kPixelsPerUnit = 64;
// World sizes the pictures are painted for.
inline constexpr float kBladeRadius = 0.9f;
inline constexpr float kTrackWidth = 0.36f;
inline constexpr float kTrackLength = 18;
inline constexpr float kBarWidth = 0.5f;
inline constexpr float kBarLength = 5;
inline constexpr float kRopeWidth = 0.14f;
inline constexpr float kRopeLength = 14;
inline constexpr float kLinkWidth = 0.3f;
inline constexpr float kLinkLength = 0.62f;
inline constexpr float kWeightRadius = 0.6f;

const engine::Texture& blade(engine::Graphics& graphics);
const engine::Texture& track(engine::Graphics& graphics);
const engine::Texture& bar(engine::Graphics& graphics);
const engine::Texture& rope(engine::Graphics& graphics);
const engine::Texture& link(engine::Graphics& graphics);
const engine::Texture& weight(engine::Graphics& graphics);

}  // namespace content::ObstacleArt
