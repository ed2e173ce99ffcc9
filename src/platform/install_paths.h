// install_paths.h: where an installed or built copy of Yunmira finds its
// demo game, and which folder a start without a game folder plays (the game
// folder played last is kept in the folder of the per-game folders, see
// files.h).
#pragma once

#include <string>

// The demo game beside the running program: PREFIX/share/yunmira/demo for
// an installed program (found from the program's own place, so a package
// installed under any prefix finds it), the build's demo folder when run
// from a build, then the prefix the program was built for. "" when none of
// them holds a game.
std::string DemoGameDirectory();

// True when the absolute host path lies under the prefix the program is
// installed in: PREFIX of PREFIX/bin/yunmira, and the prefix it was built
// for (never "/").
bool UnderInstalledPrefix(const std::string& hostPath);

// The first of the program's own data folders called name that exists
// (PREFIX/share/yunmira/NAME beside an installed program, BUILD/NAME beside a
// built one, then the prefix's), "" when none does: "lang" holds the
// program's own translations (LL/yunmira.mo), "opencc" a copy of OpenCC's
// data where the system has none.
std::string ProgramDataDirectory(const std::string& name);

// True when hostPath looks like a game folder: it holds the engine
// configuration, the game settings or the item table.
bool LooksLikeGameFolder(const std::string& hostPath);

// The folder a player's start without a game folder plays (the game's window
// and the configurator's): the current directory when it holds a game, else
// the game folder played last, else the demo game, else the current
// directory.
std::string PlayerGameFolder();

// The game folder the player started last ("" when none is remembered or it
// is gone).
std::string LastGameDirectory();

// Remembers the game folder a player started, for a start without one.
void RememberGameDirectory(const std::string& hostPath);
