// The wall-segment data a floor polygon carries while occupants stand on it: the cuts an occupant
// makes on an edge, the free pieces of each edge, and the occupant boundary pieces between them.
#pragma once

#include "Juego/Geometria/Ocupante.h"

#include <array>
#include <cstdint>
#include <vector>

class PoligonoSuelo;

// Where an occupant's boundary crosses a polygon edge (t from 0 at the edge's start to 1 at its end).
struct Corte {
    float t = 0;
    Ocupante ocupante;
    uint8_t sale = 0;     // 1: the edge leaves the occupant here; 0: it enters it
    int32_t vertice = -1; // the outline edge that made the cut; -1 for a cylinder
    float arista[4] = {}; // that outline edge's two points (x1, y1, x2, y2)
};

// A free piece of a polygon edge, bounded at each end by an occupant or by the edge's own end.
struct Tramo {
    float inicio[2] = {0, 0};
    Ocupante ocupanteInicio;    // none: the piece starts at the edge's start
    float aristaInicio[4] = {}; // the outline edge through the start (polygon occupants)
    int32_t verticeInicio = -1;
    float fin[2] = {0, 0};
    Ocupante ocupanteFin; // none: the piece runs to the edge's end
    float aristaFin[4] = {};
    int32_t verticeFin = -1;
    int32_t grupo = 0;
};

// The pieces of occupant boundary inside a polygon, each from the end of one free piece to the
// start of the next (x1, y1, x2, y2).
struct ContornoOcupante {
    int32_t grupo = 0;
    std::vector<std::array<float, 4>> pares;
    int32_t marca = 0;
};

// One edge's free pieces; an edge without a built list has not been looked at.
struct ListaTramos {
    bool construida = false;
    std::vector<Tramo> tramos;
};

// What the wall-segment builder leaves on an occupied polygon: a list per edge and the contours.
struct OcupacionPoligono {
    std::vector<ListaTramos> aristas;
    std::vector<ContornoOcupante> contornos;
};

// The free pieces of one edge from its cuts sorted by t (start p0, direction d). Where occupants
// overlap, a piece runs only where the edge lies inside none of them.
void CortesATramos(const float p0[2], const float d[2], const std::vector<Corte>& cortes, std::vector<Tramo>& tramos);
// The contours of an occupied polygon from its edges' pieces, stamped with marca. With libres, the
// old contours' pair buffers go there and new contours take theirs from it.
void ConstruyeContornos(PoligonoSuelo* p, int32_t marca,
                        std::vector<std::vector<std::array<float, 4>>>* libres = nullptr);
