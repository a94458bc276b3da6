// Stand-in for the backpack grid until the interface panels are built: its size, graphic set,
// owner and placements of one cell per item, and its saved form.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;

struct ColocacionMochila {
    int32_t x = 0, y = 0;
    uint8_t marca = 0; // transient, cleared on load
    Bicho* objeto = nullptr;
};

class CuadriculaMochila {
public:
    // 0; 1 for a size outside 1..64.
    int Init(Bicho* dueno, int32_t ancho, int32_t alto, int32_t grafico);
    // Every item takes one cell until the item tables give sizes. A cell number counts row by
    // row from (0, 0). The adders and the mover refuse (1) a place outside the grid or taken, and an
    // item already placed (the mover: one not placed).
    int AddEnCelda(Bicho* objeto, int32_t celda);
    int AddEn(Bicho* objeto, int32_t x, int32_t y, uint32_t flags);
    void Quita(const Bicho* objeto);
    int Mueve(Bicho* objeto, int32_t x, int32_t y, uint32_t flags);
    // The first free cell, row by row, into *x, *y; false when the grid is full.
    bool FindHueco(const Bicho* objeto, int32_t* x, int32_t* y) const;
    const ColocacionMochila* GetColocacionCelda(int32_t celda) const;
    const ColocacionMochila* GetColocacionEn(int32_t x, int32_t y) const;
    const ColocacionMochila* FindColocacion(const Bicho* objeto) const;
    // The loaded byte, size and set, owner, and the placements (first 9 bytes, then the item).
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    int32_t ancho = 0, alto = 0, grafico = 5;
    Bicho* dueno = nullptr;
    std::vector<ColocacionMochila> colocaciones;
};
