// The record a highlighted object's picture-carrying part holds: it hands each view's current
// picture (a sprite, or a 3D model's screen outline) to the silhouette that outlines it.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>
#include <vector>

class GEBitmap;
class GEBitmapRLE;
class GEObjetoSilueta;

// A 3D model that can give its screen outline: the points of its outline polygon and its own
// projected position for a projection.
class FuenteSiluetaModelo {
public:
    virtual ~FuenteSiluetaModelo() = default;
    virtual void GetContorno(const GEProyeccion& proy, std::vector<Vec2>& puntos, Vec2& posicion) = 0;
};

class GEDescriptorSilueta {
public:
    enum : int32_t { MODO_SPRITE = 0, MODO_MODELO = 1 };

    // Mode 1 outlines the source model's mask (full size); mode 0 a run-length image (8 or 16
    // bits) handed in, with the given full-size flag.
    void Actualiza(const GEProyeccion* proy, int vista, GEBitmap* imagen, bool tamanoCompleto);
    // An 8-bit run-length mask of the model's outline polygon; null with fewer than three points.
    static GEBitmapRLE* CreaMascaraModelo(const std::vector<Vec2>& puntos, const Vec2& posicion);

    uint8_t activo = 0;
    int32_t modo = MODO_SPRITE;
    GEObjetoSilueta* silueta = nullptr;
    FuenteSiluetaModelo* modelo = nullptr;
};
