// Traces left at a place.
#include "Juego/Efectos/Rastro.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"

// Records who left a trace, where, and for how long, replacing whatever the object held before.
// Tick then runs the lifetime down to 0 and stays there, and GetBicho resolves the entity through
// its RefSegura.
int Rastro::Init(Bicho* b, const float (&p)[3], PoligonoSuelo* pol, int32_t v1, int32_t v2, int32_t v) {
    Para();
    RefSegura::Set(&bicho, b);
    for (int k = 0; k < 3; k++) pos[k] = p[k];
    poligono = pol;
    valores[0] = v1;
    valores[1] = v2;
    vida = v;
    GetGeneradorNombres().Genera(nombre, sizeof nombre, "RASTRO");
    activo = 1;
    return 0;
}

int32_t Rastro::Tick() {
    // Any other negative lifetime is as permanent as -1.
    if (vida > 0) vida--;
    return vida;
}

Bicho* Rastro::GetBicho() const { return GetObjetivo<Bicho>(bicho); }
