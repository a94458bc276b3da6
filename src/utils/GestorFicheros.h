// Stand-in for the file manager until that subsystem is built.
#pragma once

#include "utils/Fichero.h"

#include <cstdint>
#include <string>
#include <vector>

class GestorFicheros {
public:
    // 1 when the folder does not exist.
    int SetDirectorio(const char* dir);
    int AddPck(const char*) { return 1; }
    // True when the file exists on disk below the base folder.
    bool OpenDisco(const char* nombre) const;
    void Clear() {}
    std::string GetRutaCompleta(const char* nombre) const { return directorio_ + nombre; }
    // Opens a data file: disk below the base folder first, then the archives (not yet). Modes:
    // 0 read, 1 write, 2 append. Null when not found; give it back with CloseFichero.
    Fichero* Open(const char* nombre, int modo) const;
    // Reads a whole data file (disk below the base folder, then the archives). 0 on success.
    int LeeFicheroEntero(const char* nombre, std::vector<uint8_t>& datos) const;

private:
    std::string directorio_;
};

extern GestorFicheros* g_GestorFicheros;
