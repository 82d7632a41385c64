#pragma once
// The coin a dead enemy bursts into: a spinning gold coin on a bouncy body that lands on
// the ramps made solid at the death.

namespace engine {
struct Template;
}

namespace content {

const engine::Template& coinTemplate();

}  // namespace content
