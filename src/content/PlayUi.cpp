#include "content/PlayUi.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/CanvasScript.h"

namespace content {

CanvasScript& buildPlayUi(engine::Scene& scene, engine::Camera& /*worldCamera*/,
                          engine::GameObject& /*a1*/, engine::GameObject& /*a2*/) {
    return scene.createObject("Canvas").addComponent<CanvasScript>();
}

}  // namespace content
