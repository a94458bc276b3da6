// Rewriting a data file in one step: the new contents go to a temporary file beside it, which
// replaces the old file only once it is complete, so a failed write never loses the old one. Also
// what is done with a player's file that cannot be read, and with files that cannot be written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The largest player file (options, profiles) that is read whole; a bigger one is damaged.
constexpr int32_t kTamanoMaximoFicheroJugador = 64 * 1024 * 1024;

// Writes a file below the data directory (a program path such as "OUTPUT\KSTV2.CFG"). 0 on
// success; 1 when nothing was replaced.
int GrabaFicheroDatos(const char* nombre, const void* datos, size_t tamano);
// The same for a full program path (the data directory already in front). On failure "motivo",
// when given, says which step failed and the system's reason.
int GrabaFicheroRuta(const char* ruta, const void* datos, size_t tamano, std::string* motivo = nullptr);
// Removes the temporary file "<ruta>.TMP" that a write killed half-way left behind.
void BorraTemporalAbandonado(const char* ruta);

// Moves a player's file that cannot be read out of the way before it is rewritten: it becomes
// "<name>.bad" (or "<name>.bad2", "<name>.bad3"... when earlier copies exist), and the player is
// told on standard error and the notice line. Returns the kept copy's program name, empty when the
// file could not be moved (it is then left where it is).
std::string ConservaFicheroIlegible(const char* nombre);

// Tells the player, once per run, that a file of theirs cannot be written, so options and profiles
// will not be kept.
void AvisaSinGrabar(const char* nombre);
// Whether that has been said; tests forget it between cases.
bool IsAvisadoSinGrabar();
void OlvidaAvisoSinGrabar();
