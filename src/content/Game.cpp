#include "content/Game.h"

#include "content/LoadingScene.h"
#include "content/PlayScene.h"
#include "engine/Runtime.h"

namespace game {

void registerScenes(engine::Runtime& runtime) {
    runtime.registerScene("Loading", content::buildLoadingScene);
    runtime.registerScene("GamePlay", content::buildPlayScene);
}

std::string firstScene() { return "Loading"; }

}  // namespace game
