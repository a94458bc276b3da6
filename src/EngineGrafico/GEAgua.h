// The water of a scene. For now it opens no water file: it keeps the name it was asked to open,
// its tick counters and its per-tick step, which does nothing.
#pragma once

#include <cstdint>
#include <string>

class GETransformacionColor;

class GEAgua {
public:
    // 1: no water file format is read yet.
    int Abre(const char* fichero) {
        Libera();
        nombre = fichero ? fichero : "";
        return 1;
    }
    void Libera() {
        abierta = false;
        nombre.clear();
    }
    bool IsAbierta() const { return abierta; }
    void Update() {}
    void RecalculaPaletas(GETransformacionColor*) {}

    bool abierta = false;
    std::string nombre;
    uint32_t ticksPuntosVista = 0;
};
