#pragma once
// The coin a dead enemy bursts into: a spinning gold coin on a bouncy body that touches
// only the solid ramps.

namespace engine {
struct Template;
}

namespace content {

const engine::Template& coinTemplate();

}  // namespace content
