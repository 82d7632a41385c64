#pragma once
// The ramp template: a GenRamp2 root with its polygon collider, child 0 the ramp's drawing,
// child 3 kept upright, children 3+ sprites tinted like child 0, "Top/first" (the player's
// end) and "pad" (the enemy's end).
//
// In the ramp's own (untilted) space the top surface runs flat at height kRampSurface (just
// below the root), from -kRampSurfaceHalfLength to +kRampSurfaceHalfLength. The +x end is
// always the lower one once the level driver has tilted and mirrored the ramp, so
// "Top/first" sits there and "pad" at the -x end. Every standing point the driver derives
// puts an archer's root kArcherRootHeight above the surface: the ramp's root + 1.2 (the
// first one), "Top/first" + 0.86 and "pad" + 2.6.

namespace engine {
struct Template;
}

namespace content {

// Height of an archer's root above its feet (its floating platform hangs 2.1 below it).
inline constexpr float kArcherRootHeight = 2.0f;
inline constexpr float kRampSurface = 1.2f - kArcherRootHeight;
inline constexpr float kRampSurfaceHalfLength = 7.9f;
// Sorting order of everything a ramp draws; ramps are told apart by depth.
inline constexpr int kRampSortingOrder = 0;

const engine::Template& rampTemplate();

}  // namespace content
