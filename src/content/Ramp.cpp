#include "content/Ramp.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace content {

const engine::Template& rampTemplate() {
    static const engine::Template tpl{"Ramp", [](engine::Scene& s) -> engine::GameObject& {
                                          return s.createObject("Ramp");
                                      }};
    return tpl;
}

}  // namespace content
