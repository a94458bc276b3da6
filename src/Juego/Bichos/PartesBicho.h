// The smaller records an entity holds. The handling point, the logical state, the compartment
// interaction, contents, tow list and kind-specific data have their own headers, included here for the
// code that reaches them through this one.
#pragma once

#include "Juego/Bichos/ApuntadoVertical.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/InteraccionBicho.h"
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
