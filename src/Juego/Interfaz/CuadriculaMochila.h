// Stand-in for the backpack grid until the interface panels are built: its size, graphic set,
// owner and placements, and its saved form.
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
    // The loaded byte, size and set, owner, and the placements (first 9 bytes, then the item).
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    int32_t ancho = 0, alto = 0, grafico = 5;
    Bicho* dueno = nullptr;
    std::vector<ColocacionMochila> colocaciones;
};
