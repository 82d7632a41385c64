#include "content/WorldEffects.h"

namespace content {

WorldEffects buildWorldEffects(engine::Scene& /*scene*/, engine::GameObject& /*camera*/) { return {}; }

}  // namespace content
