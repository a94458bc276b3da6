// An engine object taken back to a new object's base state, as the objects' Init begins.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

// Releases the object, then clears the base's flags, mode, value, render switches and every
// slot's rectangles.
inline void ReiniciaObjetoEngine(GEObjetoEngine& o) {
    o.Libera();
    o.flags = 0;
    o.modo = o.valor = 0;
    o.sinRender = o.perspectiva = 0;
    for (GERectangulo& r : o.extension) r = GERectangulo{};
    for (GERectangulo& r : o.rectPantalla) r = GERectangulo{};
}
