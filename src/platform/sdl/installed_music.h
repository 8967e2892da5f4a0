// The music of an installed demo: a file the show names without a folder is played from the
// working directory when it is there (your own music keeps first place), else from the folder
// the package installs the music into, share/games/kabrino beside the program's bin folder
// (/usr/games/kabrino plays /usr/share/games/kabrino/).
#pragma once

#include <cstddef>

// The path to open for `file`: `file` itself when it names a folder, when the working
// directory has an entry of that name (even one that cannot be played: it is the one meant),
// or when `installedFolder` (empty: none) has none either; else installedFolder/file. False
// when the result does not fit into `out`, which then holds `file`.
bool resolveMediaFile(const char* file, const char* installedFolder, char* out, size_t outSize);

// The installed music folder for this program, found once from where its file is; empty when
// it cannot be told.
const char* installedMusicFolder();
