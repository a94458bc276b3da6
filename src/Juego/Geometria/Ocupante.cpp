// What an occupant reference reads of its character or wall segment.
#include "Juego/Geometria/Ocupante.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/VolumenEspecial.h"

// Answers each query from the character if there is one, else from the wall segment, else with an
// empty value; the setters clear one pointer when they set the other.
int32_t Ocupante::GetIndiceSector() const {
    if (bicho) return bicho->escenario;
    PoligonoSuelo* p = GetPoligono();
    return p && p->GetSector() ? p->GetSector()->GetIndice() : -1;
}

void Ocupante::GetPosicion(float out[3]) const {
    const float* p = bicho ? bicho->pos : objeto ? objeto->pos : nullptr;
    for (int i = 0; i < 3; i++) out[i] = p ? p[i] : 0;
}

uint32_t Ocupante::GetAngulo() const { return bicho ? bicho->angulo : objeto ? objeto->angulo : 0; }

VolColision* Ocupante::GetVolumen() const { return bicho ? bicho->volumen : objeto ? &objeto->forma : nullptr; }

PoligonoSuelo* Ocupante::GetPoligonoBase() const {
    return bicho ? bicho->poligono : objeto ? objeto->poligono : nullptr;
}

PoligonoSuelo* Ocupante::GetPoligono() const {
    // A segment without a polygon of its own falls back on poligonoDueno, which lets
    // GetIndiceSector still find a sector for it.
    if (objeto && !objeto->poligono) return objeto->poligonoDueno;
    return GetPoligonoBase();
}
