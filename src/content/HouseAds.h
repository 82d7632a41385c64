#pragma once
// Advertising as the app runs it: the AdManager object, kept across scene loads, over the
// game's own house-ad stand-ins (a full-screen video overlay and a top banner strip on a
// canvas above every other one). One for the whole run of the app.

namespace engine {
class Scene;
}
class AdManager;

namespace content {

// The live AdManager, made on first use from `scene` (it moves itself to the objects kept
// across loads), set up from the game's settings.
AdManager& ensureAdManager(engine::Scene& scene);

}  // namespace content
