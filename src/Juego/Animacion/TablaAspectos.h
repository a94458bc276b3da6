// Aspects: alternative geometries of a model with their material replacements, by aspect id.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t NUM_ASPECTOS = 51;

// The id of an aspect name, case ignored; 0 ("Default") for an unknown name.
int32_t GetIdAspecto(const char* nombre);
// The name of an aspect id, or "Aspecto Indefinido".
const char* GetNombreAspecto(int32_t id);

class TablaAspectos {
public:
    // Columns of (numMateriales) entries: entry m is the material drawn in place of m.
    std::vector<int32_t> traducciones;
    int16_t inicioBloque[NUM_ASPECTOS];
    int16_t geometria[NUM_ASPECTOS];
    int32_t numColumnas = 0;
    int32_t numMateriales = 0;

    TablaAspectos() {
        for (int32_t i = 0; i < NUM_ASPECTOS; i++) inicioBloque[i] = geometria[i] = -1;
    }
};
