// Whole-file operations on real paths (see PlataformaRutaReal): replacing a file in one step, moving
// one aside without replacing another, and removing one.
#pragma once

#include <string>

// Flushes the source file to disk, then renames it over the target in one step, so the target is
// either the old file or the complete new one. True on success.
bool PlataformaRenombra(const std::string& origenReal, const std::string& destinoReal);
// Removes a file; true when it is gone afterwards.
bool PlataformaBorraFichero(const std::string& rutaReal);
// Renames a file only when the target does not exist yet; false when it does or on failure.
bool PlataformaRenombraSinPisar(const std::string& origenReal, const std::string& destinoReal);
