// Base of the drawable engine objects.
#include "EngineGrafico/GEObjetoEngine.h"

// Hands out the rectangles stored for a view slot, leaving out untouched for a bad slot or an
// empty width; the screen one also needs FLAG_VISIBLE.
bool GEObjetoEngine::GetExtension(GERectangulo& out, int slot) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || extension[slot].ancho <= 0) return false;
    out = extension[slot];
    return true;
}

bool GEObjetoEngine::GetRectPantalla(GERectangulo& out, int slot) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || !(flags & FLAG_VISIBLE) || rectPantalla[slot].ancho <= 0) return false;
    out = rectPantalla[slot];
    return true;
}
