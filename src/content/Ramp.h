#pragma once
// The ramp template: a GenRamp2 root with its polygon collider, child 0 the ramp's drawing,
// child 3 kept upright, children 3+ sprites tinted like child 0, "Top/first" (the player's
// end) and "pad" (the enemy's end).
//
// In the ramp's own (untilted) space the top surface runs flat at kRampSurface above the
// root, from -kRampSurfaceHalfLength to +kRampSurfaceHalfLength. The +x end is always the
// lower one once the level driver has tilted and mirrored the ramp, so "Top/first" sits
// there and "pad" at the -x end. Both markers put an archer's root about 2 units above the
// surface (the driver adds 0.86 to "Top/first" and 2.6 to "pad").

namespace engine {
struct Template;
}

namespace content {

inline constexpr float kRampSurface = 0.8f;
inline constexpr float kRampSurfaceHalfLength = 7.9f;
// Sorting order of everything a ramp draws; ramps are told apart by depth.
inline constexpr int kRampSortingOrder = 0;

const engine::Template& rampTemplate();

}  // namespace content
