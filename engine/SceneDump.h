#pragma once
// A JSON picture of the live scenes, for headless runs and tests: every object's path,
// name, tag, layer, active flags, world pose and the type names of its components, with
// whatever each component adds (a label's text, say).
//
// Format of dumpRuntime (what `--dump FILE` writes):
//   {"scene": "GamePlay", "frame": 840, "time": 14.0, "timeScale": 1.0,
//    "objects": [ ...active scene... ], "kept": [ ...objects kept across loads... ]}
// Each object, parents before children, depth first:
//   {"path": "Player/bone/than", "name": "than", "tag": "Untagged", "layer": "PlayerBody",
//    "activeSelf": true, "active": true, "position": [x, y, z], "rotation": degrees,
//    "scale": [x, y, z], "components": [ {"type": "Rigidbody", "enabled": true, ...} ]}
// A component entry holds its type name and enabled flag, then whatever its
// Component::dump override writes into the same object. Every component with state worth
// inspecting overrides it and writes its own fields by their code names, plain JSON
// values only (numbers, booleans, strings), e.g.
//   {"type": "ArcherMan", "enabled": true, "hp": 100, "hp0": 100, "atk": 30, "def": 0,
//    "dist": 180.0, "haveTripleArrow": false, "isFiring": false, "lockBooster": false}
//   {"type": "Arrow", "enabled": true, "isMoving": true, "isTakeDamage": false,
//    "damage": 30, "firedamage": 0}
//   {"type": "CanvasScript", "enabled": true, "score": 30, "coins": 200}

#include <nlohmann/json.hpp>

namespace engine {

class Runtime;
class Scene;

nlohmann::json dumpScene(const Scene& scene);
// The active scene and the persistent one: {"scene": name, "objects": [...], "kept": [...]}.
nlohmann::json dumpRuntime(Runtime& runtime);

}  // namespace engine
