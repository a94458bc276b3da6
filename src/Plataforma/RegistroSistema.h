// The log of what the system's libraries say about themselves: SDL's messages and the sound
// library's probing errors (no sound card, no such device) go to OUTPUT/KSTV2.LOG, not the console.
#pragma once

#include <string>

using SalidaRegistroSistema = void (*)(const char* linea);

// Sends SDL's log and the ALSA library's error lines to the log. Called again, it does nothing.
void PlataformaDesviaMensajesSistema();
// Appends one line, given without its end, to the log. The file is begun anew by the first line of
// a run; when it cannot be written the line is lost, never shown on the console.
void PlataformaRegistraSistema(const char* linea);
// Lines go to "salida" instead of the file while it is set (null: the file again).
void PlataformaSetSalidaRegistro(SalidaRegistroSistema salida);
// The log file's real path.
std::string PlataformaRutaRegistro();
