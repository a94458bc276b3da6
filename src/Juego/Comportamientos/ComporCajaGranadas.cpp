// Grenade boxes.
#include "Juego/Comportamientos/ComporCajaGranadas.h"

#include "Juego/Bichos/Bicho.h"

// Stamps the entity with its type and category bit, shows its parts and clears datosTipo, leaving
// no earlier record attached.
ComporCajaGranadas::~ComporCajaGranadas() { DestroyBase(); }

int ComporCajaGranadas::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = nullptr;
    dueno->flagsC |= kCategoria;
    dueno->SetPartesVisibles(true);
    return 0;
}
