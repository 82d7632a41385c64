#pragma once
// The sound player's scene object: the effects and music channels with every clip loaded.
// There is one for the whole run of the app, kept alive across scene loads.

namespace engine {
class Runtime;
}
class SoundManager;

namespace content {

// The live sound player, made (and kept across loads) on first use.
SoundManager& ensureSoundPlayer(engine::Runtime& runtime);

}  // namespace content
