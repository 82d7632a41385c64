#pragma once
// The screens that end a level, on the game screen's canvas: the win screen, the rescue
// offer with its countdown and running stars, the game-over screen and the rate popup.

namespace engine {
class GameObject;
}
class CanvasScript;

namespace content {

// Builds the four panels (hidden) under `root` and hands them to `cs`, with the store page
// and more-games addresses of the settings.
void buildEndScreens(engine::GameObject& root, CanvasScript& cs);

}  // namespace content
