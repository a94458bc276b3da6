// The 3D background mesh of a scene with cameras. For now it loads nothing.
#pragma once

#include <cstdint>

class GEFondo3D {
public:
    // 1: the mesh files are not read yet.
    int Carga(const char*, bool, float) { return 1; }
    void Libera() { cargado = false; }
    bool IsCargado() const { return cargado; }

    bool cargado = false;
};
