#pragma once
// ALSA's library prints its complaints straight to stderr ("ALSA lib confmisc.c:855:...",
// nine lines on a machine without a sound card) before SDL gives up on it. These routes
// them into the game's log instead: debug lines, shown with --verbose.
//
// SDL loads ALSA itself when it probes for a device; catching its messages loads the same
// library first (it stays loaded) and sets its error handler, so nothing links to ALSA.

#include <string>

namespace engine {

// Sets ALSA's error handler. False when the ALSA library is not on this machine (then SDL
// cannot use it either and nothing is printed).
bool catchAlsaMessages();

// The first ALSA message caught since the last call ("" when none), without its file and line.
std::string takeFirstAlsaMessage();

}  // namespace engine
