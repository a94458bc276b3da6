// Install paths and file names: the program names files as "DATA\STR\GLOBAL.STR"; this layer turns
// them into real paths, matching each component case-insensitively, and sends "OUTPUT\" to the
// player's output folder.
#pragma once

#include <string>
#include <vector>

// Settings that replace the original registry key. Read from the environment first
// (KSTV2_DIRINS, KSTV2_DIRCD, KSTV2_EXTRAMISION, KSTV2_OUTPUT, KSTV2_GRAFISTAS), then from the
// settings file ($KSTV2_CONFIG, else $XDG_CONFIG_HOME/kstv2/rutas.cfg, else
// ~/.config/kstv2/rutas.cfg) with lines "DirIns=...", "DirCd=...", "ExtraMision=...",
// "DirOutput=...", "DirGrafistas=..." (the artists' pictures).
struct AjustesRutas {
    bool hayDirIns = false, hayDirCd = false, hayExtraMision = false, hayDirOutput = false, hayDirGrafistas = false;
    std::string dirIns, dirCd, extraMision, dirOutput, dirGrafistas;
};
AjustesRutas PlataformaLeeAjustesRutas();

// The current directory, without a final separator.
std::string PlataformaDirectorioActual();

// The folder that "OUTPUT\" stands for: the settings' DirOutput, else $XDG_DATA_HOME/kstv2/OUTPUT,
// else ~/.local/share/kstv2/OUTPUT. Created, with its CAPTURAS subfolder, when missing. Without
// HOME, ~ is the account's home folder, else a private folder (PlataformaDirPrivado of /tmp).
// When none can be made, a path below /dev/null, where nothing can be written.
const std::string& PlataformaDirOutput();
// A folder below base that only this user can enter (mode 0700, owned by the user):
// base/kstv2-<uid>, or a new one of a random name when that name is taken by anything else. Empty
// when none can be made.
std::string PlataformaDirPrivado(const std::string& base);
// Forgets the cached output folder (tests change the environment between cases).
void PlataformaOlvidaDirOutput();

// The real path of a program path: backslashes become slashes, a leading "OUTPUT" component
// (relative, right after the install folder, or the rooted "\Kstv2\OUTPUT") goes to the output folder, and every
// existing component is matched without regard to case. Components that do not exist are kept as given, so the result
// can name a file to be created.
std::string PlataformaRutaReal(const std::string& rutaPrograma);

// Sets the install folder used to recognise absolute "<install>\OUTPUT\..." paths.
void PlataformaSetDirInstalacion(const std::string& dir);

// The names in a folder (a program path) sorted by byte value, without "." and "..": its folders,
// or its other entries. Empty when it cannot be read.
std::vector<std::string> PlataformaListaCarpeta(const std::string& rutaPrograma, bool carpetas);

bool PlataformaExiste(const std::string& rutaPrograma);
bool PlataformaEsDirectorio(const std::string& rutaPrograma);
// Creates a folder and its parents; true when it exists afterwards.
bool PlataformaCreaDirectorios(const std::string& rutaReal);
