// The smaller records an entity holds, and the stand-in for the interaction part that later entity
// code builds (it only exists, so that the entity can own it). The handling point, the logical
// state, contents, tow list and kind-specific data have their own headers, included here for the
// code that reaches them through this one.
#pragma once

#include "Juego/Bichos/ApuntadoVertical.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TipoAproximacion.h"

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class PoligonoSuelo;

// A reference either to an entity or to a floor polygon, used by the view code.
struct ReferenciaBicho {
    Bicho* bicho = nullptr;
    PoligonoSuelo* poligono = nullptr;
};

// The space an entity takes in a backpack grid, and its icon code.
struct DimCuad {
    int32_t dimX = 0;
    int32_t dimY = 0;
    int32_t icono = 0;
};

// The compartment-user record; keeps the occupant record while inside a compartment.
struct OcupanteHabitaculo;
class InteraccionBicho {
public:
    int Load(const NodoMsb*) { return 0; }
    void Tick() {}
    void Activa() {}
    void Aproxima() {}
    // Where the character stands to use the object, and its floor polygon; 0, or 1 when it has
    // none (the stand-in knows no approach point).
    int GetPosAproximacion(float[3], PoligonoSuelo*&) const { return 1; }
    OcupanteHabitaculo* ocupanteHab = nullptr;
};
