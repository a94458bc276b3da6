// A view of a scene. For now only what the scene drives: its hidden flag, its viewpoint or
// camera, the view slot of the tick and the requests to reload tiles or the background.
#pragma once

#include <cstdint>

class GECamara;
class GEEscena;
class GEPuntoVista;

class GEVista {
public:
    enum : uint32_t { FLAG_OCULTA = 0x10000, FLAG_FONDO_INVALIDO = 0x20 };

    int Init(GEEscena* e) {
        escena = e;
        flags = 0;
        hueco = -1;
        return 0;
    }
    void Libera() {
        escena = nullptr;
        puntoVista = nullptr;
        camara = nullptr;
    }
    bool IsOculta() const { return (flags & FLAG_OCULTA) != 0; }
    void Update(int slot) { hueco = slot; }
    void UpdateClima() { ticksClima++; }
    void SetRegionCamara(int pv, int entrada, int columna, int fila) {
        regionesPedidas++;
        (void)pv, (void)entrada, (void)columna, (void)fila;
    }
    void InvalidaFondo() { flags |= FLAG_FONDO_INVALIDO; }

    GEEscena* escena = nullptr;
    uint32_t flags = 0;
    GEPuntoVista* puntoVista = nullptr;
    GECamara* camara = nullptr;
    int hueco = -1;
    uint32_t ticksClima = 0;
    uint32_t regionesPedidas = 0;
};
