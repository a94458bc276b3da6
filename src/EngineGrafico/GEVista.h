// A view of a scene. For now only what the scene drives: its hidden flag, its viewpoint or
// camera, the view slot of the tick and the requests to reload tiles or the background, and the
// background reads of the polygon fillers from a plain background image set by its owner.
#pragma once

#include "LibreriaGrafica/GELectorFondo.h"

#include <cstdint>

class GECamara;
class GEEscena;
class GEPuntoVista;

class GEVista : public GELectorFondo {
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

    // The background as drawn on screen: rows of ancho pixels, pitch in pixels.
    void SetFondo(const uint16_t* pixeles, int32_t ancho, int32_t alto, int32_t pitch) {
        fondo = pixeles;
        anchoFondo = ancho;
        altoFondo = alto;
        pitchFondo = pitch;
    }
    void LeeFondoFilas(uint16_t* buffer, int32_t x, int32_t y, int32_t ancho, int32_t alto, int32_t) override {
        for (int32_t j = 0; j < alto; ++j)
            for (int32_t i = 0; i < ancho; ++i)
                CopiaFondo(buffer[int64_t(j) * ancho + i], int64_t(x) + i, int64_t(y) + j);
    }
    void LeeFondoFilasEscaladas(uint16_t* buffer, int32_t x, int32_t y, int32_t ancho, int32_t alto, int32_t,
                                int32_t paso) override {
        for (int32_t j = 0; j < alto; ++j)
            for (int32_t i = 0; i < ancho; ++i)
                CopiaFondo(buffer[int64_t(j) * ancho + i], (int64_t(x) + int64_t(i) * paso) >> 16,
                           (int64_t(y) + int64_t(j) * paso) >> 16);
    }

    GEEscena* escena = nullptr;
    uint32_t flags = 0;
    GEPuntoVista* puntoVista = nullptr;
    GECamara* camara = nullptr;
    int hueco = -1;
    uint32_t ticksClima = 0;
    uint32_t regionesPedidas = 0;
    const uint16_t* fondo = nullptr;
    int32_t anchoFondo = 0, altoFondo = 0, pitchFondo = 0;

private:
    void CopiaFondo(uint16_t& destino, int64_t x, int64_t y) const {
        if (fondo && x >= 0 && y >= 0 && x < anchoFondo && y < altoFondo) destino = fondo[y * pitchFondo + x];
    }
};
