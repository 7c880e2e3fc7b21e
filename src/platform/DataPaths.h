#pragma once
// Where the game's data is, found from the running program rather than from where it was built:
// the binary holds no path of the machine that built it.
#include <string>

namespace kovel {

// The folder of the running program, or empty when it cannot be told.
std::string programFolder();

// The game's assets: $KOVEL_ASSETS, else the installed folder at `installedFromProgram` (relative
// to the program's folder, ../share/kovel/assets), else "assets" beside the program (a build
// tree links its source's assets there). Empty when none of them has scenes.
std::string findAssets(const std::string& installedFromProgram);

// The compiled message catalogues: "locale" beside the program where a build tree compiled them
// (the game and the tests run from it), else `assetsDir`/locale, where the install puts them.
std::string findCatalogues(const std::string& assetsDir);

}  // namespace kovel
