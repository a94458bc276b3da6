// The cache marker.
#include "Juego/Comportamientos/ComporCache.h"

#include "Juego/Bichos/Bicho.h"

// Applies the options' model setting on attaching, and clears kFlagCache before the base detaches
// the entity.
int ComporCache::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (dueno) dueno->ApplyOpcionModelo();
    return 0;
}

void ComporCache::QuitaBicho() {
    if (bicho) bicho->flagsB &= ~kFlagCache;
    Compor::QuitaBicho();
}
