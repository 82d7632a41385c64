#pragma once
// A JSON picture of the live scenes, for headless runs and tests: every object's path,
// name, tag, layer, active flags, world pose and the type names of its components, with
// whatever each component adds (a label's text, say).

#include <nlohmann/json.hpp>

namespace engine {

class Runtime;
class Scene;

nlohmann::json dumpScene(const Scene& scene);
// The active scene and the persistent one: {"scene": name, "objects": [...], "kept": [...]}.
nlohmann::json dumpRuntime(Runtime& runtime);

}  // namespace engine
