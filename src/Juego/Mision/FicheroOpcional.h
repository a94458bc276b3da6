// Files a mission names but can do without: a missing one is said once on standard error.
#pragma once

// True when the data file "ruta" is there (on disk or in an archive). Otherwise one line on
// standard error names it and the mission key that named it, and false: the caller goes on
// without it.
bool CompruebaFicheroOpcional(const char* clave, const char* ruta);
