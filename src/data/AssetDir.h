#pragma once
// The game's asset folder (fonts, sounds, data). An installed game keeps its assets in
// share/archer-duel beside the bin folder it runs from (/usr/bin and /usr/share/archer-duel
// for the Debian package); a game run from its build folder reads them from the source
// tree, the folder compiled in as ARCHER_ASSET_DIR.

#include <string>

// The installed folder when there is one beside the running program, else the compiled-in
// one. Worked out once.
const std::string& assetDir();

// The installed assets' folder for the program at `exe`: `exe`/../../share/archer-duel
// when it holds the data, else "" (a program in a build folder).
std::string installedAssetDir(const std::string& exe);
