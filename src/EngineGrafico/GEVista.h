// A view of a scene. For now only what the scene drives: its hidden flag, its viewpoint or
// camera, the view slot of the tick, the requests to reload tiles or the background, the tile
// cache of its viewpoint's picture, and the background reads of the polygon fillers from a plain
// background image set by its owner.
#pragma once

#include "LibreriaGrafica/GELectorFondo.h"

#include <cstdint>
#include <memory>

class GECacheTiles;
class GECamara;
class GEEscena;
class GEPuntoVista;

class GEVista : public GELectorFondo {
public:
    enum : uint32_t { FLAG_OCULTA = 0x10000, FLAG_FONDO_INVALIDO = 0x20 };

    GEVista();
    ~GEVista();
    GEVista(const GEVista&) = delete;
    GEVista& operator=(const GEVista&) = delete;

    // Keeps a tile cache when the scene's loader exists and serves blocks.
    int Init(GEEscena* e);
    void Libera();
    bool IsOculta() const { return (flags & FLAG_OCULTA) != 0; }
    // Stores the viewpoint; a view that keeps a tile cache gets one (1 x 1 pixels, factor 1).
    void SetPuntoVista(GEPuntoVista* pv);
    // The slot of the tick; the tile cache follows the view's size, viewpoint, scale and origin.
    void Update(int slot);
    void UpdateClima() { ticksClima++; }
    // A picture tile changed: the cache loads it again.
    void SetRegionCamara(int pv, int entrada, int columna, int fila);
    void InvalidaFondo() { flags |= FLAG_FONDO_INVALIDO; }
    // False when unbound; true without a tile cache; else whether every visible tile is there.
    bool IsPreparada() const;

    // The background as drawn on screen: rows of ancho pixels, pitch in pixels.
    void SetFondo(const uint16_t* pixeles, int32_t anchoImagen, int32_t altoImagen, int32_t pitch) {
        fondo = pixeles;
        anchoFondo = anchoImagen;
        altoFondo = altoImagen;
        pitchFondo = pitch;
    }
    void LeeFondoFilas(uint16_t* buffer, int32_t x, int32_t y, int32_t columnas, int32_t filas, int32_t) override {
        for (int32_t j = 0; j < filas; ++j)
            for (int32_t i = 0; i < columnas; ++i)
                CopiaFondo(buffer[int64_t(j) * columnas + i], int64_t(x) + i, int64_t(y) + j);
    }
    void LeeFondoFilasEscaladas(uint16_t* buffer, int32_t x, int32_t y, int32_t columnas, int32_t filas, int32_t,
                                int32_t paso) override {
        for (int32_t j = 0; j < filas; ++j)
            for (int32_t i = 0; i < columnas; ++i)
                CopiaFondo(buffer[int64_t(j) * columnas + i], (int64_t(x) + int64_t(i) * paso) >> 16,
                           (int64_t(y) + int64_t(j) * paso) >> 16);
    }

    GEEscena* escena = nullptr;
    uint32_t flags = 0;
    GEPuntoVista* puntoVista = nullptr;
    GECamara* camara = nullptr;
    int hueco = -1;
    uint32_t ticksClima = 0;
    uint32_t regionesPedidas = 0;
    // Top-left corner in the projected plane, pixels per projected unit and size in pixels.
    float origen[2] = {0.0f, 0.0f};
    float escala = 1.0f;
    int32_t ancho = 0, alto = 0;
    uint8_t conCache = 0;
    std::unique_ptr<GECacheTiles> cache;
    const uint16_t* fondo = nullptr;
    int32_t anchoFondo = 0, altoFondo = 0, pitchFondo = 0;

private:
    void CopiaFondo(uint16_t& destino, int64_t x, int64_t y) const {
        if (fondo && x >= 0 && y >= 0 && x < anchoFondo && y < altoFondo) destino = fondo[y * pitchFondo + x];
    }
};
