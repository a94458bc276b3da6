// The slingshot item.
#include "Juego/Comportamientos/ComporTirachinas.h"

#include "Juego/Bichos/Bicho.h"

ComporTirachinas::~ComporTirachinas() { DestroyBase(); }

namespace {

// Shared by attach and load, so an owner restored from a save gets the same type, null data
// pointer and flag bit as a freshly attached one.
void MarcaTirachinas(Bicho* dueno) {
    dueno->tipo = TPB_TIRACHINAS;
    dueno->datosTipo = nullptr;
    dueno->flagsC |= ComporTirachinas::kCategoria;
}

} // namespace

int ComporTirachinas::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (dueno) MarcaTirachinas(dueno);
    return 0;
}

int ComporTirachinas::Serializa(int grabar, StreamGrabacion* s) {
    const int r = Compor::Serializa(grabar, s);
    // Saving, a failed load, an inactive component or a missing owner leaves the owner's marks as
    // they are.
    if (r == 0 && !grabar && activo && bicho) MarcaTirachinas(bicho);
    return r;
}

void ComporTirachinas::QuitaBicho() {
    if (bicho) bicho->flagsC &= ~kCategoria;
    ClearBicho();
}
