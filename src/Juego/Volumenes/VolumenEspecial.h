// A special volume of the world's list: a collision outline at a position and angle, with its two
// graphic objects; one whose flags hold kBloqueaVision blocks lines of sight. It is also the fixed
// wall segment the wall-segment builder puts into the floor polygons while kEnEventos is set (a
// sector door's leaves always, a sliding door's while they slide).
#pragma once

#include "Juego/Volumenes/Poligono.h"

#include <cstdint>
#include <vector>

class GEObjeto;
class PoligonoSuelo;
class StreamGrabacion;

class VolumenEspecial {
public:
    static constexpr uint32_t kBloqueaVision = 0x2;
    // Built as a fixed wall segment: set by a sector door, and by the world's event objects
    // (Mundo::AddBichoEventos) while registered.
    static constexpr uint32_t kEnEventos = 0x4;
    // The saved form's raw head: flags, the two points, the heading, the distances and the words.
    static constexpr int32_t kBytesBloque = 52;

    // The 52 raw bytes, the two polygon references (poligono, poligonoDueno), the shape's class
    // name ("Poligono") and its own block. On load a name that is not the outline's class fails.
    // 0, or 1.
    int Serializa(int grabar, StreamGrabacion* s);

    uint32_t flags = 0;
    float pos[3] = {};
    // The owning entity's position.
    float posDueno[3] = {};
    uint32_t angulo = 0;
    float distancias[3] = {1e8f, 1e8f, 1e8f};
    uint32_t palabras[2] = {};
    GEObjeto* objetos[2] = {};
    // The sector (scenario) its graphic objects stand in; -1 for none.
    int32_t sector = -1;
    // Its own floor polygon, and the one it falls back on when it has none (the owner's, or where
    // it was found again).
    PoligonoSuelo* poligono = nullptr;
    PoligonoSuelo* poligonoDueno = nullptr;
    Poligono forma;
    std::vector<int32_t> lista;
};
