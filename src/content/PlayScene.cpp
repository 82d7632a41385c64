#include "content/PlayScene.h"

namespace content {

void buildPlayScene(engine::Scene& /*scene*/) {}

}  // namespace content
