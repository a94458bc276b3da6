// Stand-in for the file manager until that subsystem is built.
#pragma once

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
    // Reads a whole data file (disk below the base folder, then the archives). 0 on success.
    int LeeFicheroEntero(const char* nombre, std::vector<uint8_t>& datos) const;

private:
    std::string directorio_;
};

extern GestorFicheros* g_GestorFicheros;
