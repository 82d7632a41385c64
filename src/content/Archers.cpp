#include "content/Archers.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace content {

engine::GameObject& buildPlayerArcher(engine::Scene& scene) { return scene.createObject("Player"); }

const engine::Template& enemyTemplate() {
    static const engine::Template tpl{"Enemy", [](engine::Scene& s) -> engine::GameObject& {
                                          return s.createObject("Enemy");
                                      }};
    return tpl;
}

std::vector<engine::GameObject*> buildSkinSets(engine::Scene& /*scene*/) { return {}; }

const engine::Template& paddleTemplate() {
    static const engine::Template tpl{"Paddle", [](engine::Scene& s) -> engine::GameObject& {
                                          return s.createObject("Paddle");
                                      }};
    return tpl;
}

}  // namespace content
