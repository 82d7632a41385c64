#pragma once
// The game as the program runs it: registers the scenes and names the first one.

#include <string>

namespace engine {
class Runtime;
}

namespace game {

// Registers every scene of the game with the runtime.
void registerScenes(engine::Runtime& runtime);
// The scene the app starts in.
std::string firstScene();

}  // namespace game
