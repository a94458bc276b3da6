// The type data that ladders, hooks and door-like passages share with the world's approach and
// pick-up queries: whether they are deployed, who keeps them busy and where they are reached from.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"

#include <cstdint>

class AristaPoligono;
class PoligonoSuelo;

class DatosAcceso : public DatosEspecificos {
public:
    // A rolled ladder deployed, or a hook placed.
    uint8_t listo = 0;
    // Set while a character climbs, takes or places it.
    int32_t ocupado[3] = {};
    // Any of them set: the stored access point below is valid.
    uint8_t accesos[3] = {};
    float puntoAcceso[3] = {};
    PoligonoSuelo* poligonoAcceso = nullptr;
    // A door-like passage: the edge it shuts and the edge it is approached from.
    AristaPoligono* aristaPuerta = nullptr;
    AristaPoligono* aristaExterior = nullptr;
    // The approach crosses the outer edge's polygon to its far side.
    uint8_t atraves = 0;
    uint8_t pasoAbierto = 0;
    uint8_t bloqueado = 0;

    bool IsOcupado() const { return ocupado[0] || ocupado[1] || ocupado[2]; }
    bool HasAcceso() const { return accesos[0] || accesos[1] || accesos[2]; }
};
