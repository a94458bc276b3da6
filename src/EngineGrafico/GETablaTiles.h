// The tile table of a packed tile file: per viewpoint a few pictures at different detail levels,
// each with its tile grid and the file offset of its tiles.
#pragma once

#include "EngineGrafico/GEMapaTiles.h"

#include <cstdint>
#include <memory>

struct EntradaTablaTiles {
    uint32_t valor = 0;       // kept for the views
    uint32_t nivel = 0;       // level id: 0 to 5 have a scale
    uint32_t inicioDatos = 0; // file offset of tile 0
    GEMapaTiles mapa;
};

class GETablaTiles {
public:
    static constexpr uint32_t kMaxPuntosVista = 8;
    static constexpr uint32_t kMaxEntradas = 10;

    GETablaTiles() = default;
    virtual ~GETablaTiles() { Libera(); }
    GETablaTiles(const GETablaTiles&) = delete;
    GETablaTiles& operator=(const GETablaTiles&) = delete;

    // A rows of B empty entries. False (and released) when memory runs out or a count is 0.
    bool Crea(uint32_t a, uint32_t b);
    virtual void Libera();
    // Applies an event's substitutions to every entry of the scenario.
    void AplicaSustitucion(int escenario, uint32_t evento);

    EntradaTablaTiles* GetEntrada(int puntoVista, int entrada) {
        if (puntoVista < 0 || entrada < 0 || uint32_t(puntoVista) >= numPuntosVista || uint32_t(entrada) >= numEntradas)
            return nullptr;
        return &entradas[size_t(puntoVista) * numEntradas + size_t(entrada)];
    }

    uint32_t numPuntosVista = 0; // A
    uint32_t numEntradas = 0;    // B
    std::unique_ptr<EntradaTablaTiles[]> entradas;
};
