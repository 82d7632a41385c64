/*
 * Flattens a scene's object trees into one JSON array by recursion from the roots. Each level
 * appends to the same array, so nesting shows only in the paths. The runtime dump wraps two such
 * arrays with the clock values.
 */
#include "engine/SceneDump.h"

#include "engine/GameObject.h"
#include "engine/LayerTable.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {
namespace {

void dumpObject(const GameObject& o, nlohmann::json& out) {
    nlohmann::json j;
    j["path"] = o.path();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["layer"] = o.runtime().config().layers.layerName(o.layer());
    j["activeSelf"] = o.activeSelf();
    j["active"] = o.activeInHierarchy();
    const Vec3 p = o.position();
    const Vec3 s = o.lossyScale();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = o.rotation();
    j["scale"] = {s.x, s.y, s.z};
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        nlohmann::json cj;
        cj["type"] = c->typeName();
        cj["enabled"] = c->enabled();
        // Called after the two common keys are set, so an override that writes "type" or "enabled"
        // replaces them.
        c->dump(cj);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    // Pushed before the recursion: root A with children B and C, and D under B, gives A, B, D, C.
    out.push_back(std::move(j));
    for (size_t i = 0; i < o.childCount(); ++i) dumpObject(*o.child(i), out);
}

}  // namespace

nlohmann::json dumpScene(const Scene& scene) {
    // Made an array up front so that a scene without roots gives [] and not null.
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& r : scene.roots()) dumpObject(*r, objects);
    return objects;
}

nlohmann::json dumpRuntime(Runtime& runtime) {
    nlohmann::json j;
    j["scene"] = runtime.activeScene().name();
    j["frame"] = runtime.time().frameCount();
    j["time"] = runtime.time().time();
    j["timeScale"] = runtime.time().timeScale();
    j["objects"] = dumpScene(runtime.activeScene());
    j["kept"] = dumpScene(runtime.persistentScene());
    return j;
}

}  // namespace engine
