// What the recorder and the player share: the output folder's program names, the check that keeps
// names read from recordings, state files and scripts below the output or data folder, and
// reading lines into bounded buffers.
#pragma once

#include <cstdint>
#include <string>

class Fichero;

// The output folder as the program names it.
constexpr const char* kDirSalidaGrabacion = "OUTPUT\\";

// True for a name that stays below the folder it is read from: not empty, not absolute (no
// leading separator, no drive letter) and without a ".." component. Otherwise says so on
// standard error and the notice line, naming what the name was for, and gives false.
bool NombreGrabacionSeguro(const char* nombre, const char* para);

// A recording path as given by a caller or a file, turned into a program path below the install
// folder: "\KSTV2\OUTPUT\X" becomes "OUTPUT\X"; other names must pass NombreGrabacionSeguro.
// False (reported) when the name is refused.
bool RutaGrabacion(const char* nombre, const char* para, std::string& programa);

// The full path of a program name below the install folder, for FicheroDisco.
std::string RutaCompletaGrabacion(const std::string& programa);

// Reads one line ending in CR LF, a lone CR or a lone LF into a buffer of "tamano" bytes: at most
// tamano - 1 characters are kept and the rest of a longer line is skipped. False at the end of the
// file when nothing was read.
bool LeeLineaAcotada(Fichero& f, char* buffer, int32_t tamano);

// Copies a whole disk file over another (both full paths). False on failure.
bool CopiaFicheroGrabacion(const std::string& origen, const std::string& destino);
