#include "content/LoadingScene.h"

namespace content {

void buildLoadingScene(engine::Scene& /*scene*/) {}

}  // namespace content
