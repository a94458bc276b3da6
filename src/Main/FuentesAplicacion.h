// The nine process-wide fonts, loaded by the application manager at start-up and used by name
// throughout the program.
#pragma once

class GEFuente;

extern GEFuente* Fuente14;
extern GEFuente* Fuente26;
extern GEFuente* Fuente26B;
extern GEFuente* Fuente8;
extern GEFuente* Fuente8Libreta;
extern GEFuente* Fuente6;
extern GEFuente* Fuente12Color;
extern GEFuente* Fuente19Color;
extern GEFuente* FuenteChat;

// Loads the nine fonts, releasing any loaded before. For oriental languages one double-byte font
// stands for seven of them. A file that does not load leaves a font without characters.
void CargaFuentesAplicacion(bool oriental);
// Deletes each distinct font once and clears the nine names.
void LiberaFuentesAplicacion();
