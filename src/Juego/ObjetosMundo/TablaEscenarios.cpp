// The per-scenario tests of the senses.
#include "Juego/Bichos/Bicho.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Vista.h"

bool TablaEscenarios::TestMascaraBicho(const Bicho* b) {
    return b && b->vista && b->vista->IsActiva() && b->vista->mascara != 0;
}

uint8_t TablaEscenarios::TestEscenarioBicho(const Bicho* b, const Bicho** oyente) {
    const Bicho* o = b ? (b->poligono ? b : b->dentroDe) : nullptr;
    if (oyente) *oyente = o;
    return o && o->poligono && o->oido && o->oido->IsActivo() ? 1 : 0;
}
