#pragma once
// The ramp template: a GenRamp2 root with its polygon collider, child 0 the ramp's drawing,
// child 3 kept upright, children 3+ sprites tinted like child 0, "Top/first" (the player's
// end) and "pad" (the enemy's end).

namespace engine {
struct Template;
}

namespace content {

const engine::Template& rampTemplate();

}  // namespace content
