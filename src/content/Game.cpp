#include "content/Game.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace game {
namespace {

// Turns its object steadily; the engine demo until the play scene exists.
struct Spinner : engine::Component {
    float degreesPerSecond = 90;
    void onUpdate() override {
        gameObject().setLocalRotation(gameObject().localRotation() + degreesPerSecond * time().deltaTime());
    }
};

void buildDemo(engine::Scene& scene) {
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& o = scene.createObject("spinner" + std::to_string(i));
        o.setLocalPosition({static_cast<float>(i) - 2.0f, 0, 0});
        o.addComponent<Spinner>().degreesPerSecond = 45.0f * static_cast<float>(i + 1);
    }
}

}  // namespace

void registerScenes(engine::Runtime& runtime) { runtime.registerScene("Demo", buildDemo); }

std::string firstScene() { return "Demo"; }

}  // namespace game
