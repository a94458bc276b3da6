// Cached targets of the soldiers' aim and pursuit.
#include "Juego/Mision/ObjetivoCacheado.h"

#include "Juego/Bichos/Objetivo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"

// Keeps a target's last two places so that GetPosPrevista can extend the movement between them.
// Update moves the stored place into the previous one only for the same target on the same or the
// next tick; after a gap both places are the current one, which predicts no movement.
void ObjetivoCacheado::Update(const Objetivo& o) {
    const uint32_t t = g_Mundo ? g_Mundo->tickJuego : 0;
    Bicho* e = o.GetBicho();
    const PosMundo& actual = o.GetPosicion();
    if (e == objetivo && (t == tick || t == tick + 1)) {
        for (int i = 0; i < 3; i++) posicionAnterior[i] = posicion[i];
        poligonoAnterior = poligono;
    } else {
        posicionAnterior[0] = actual.x, posicionAnterior[1] = actual.y, posicionAnterior[2] = actual.z;
        poligonoAnterior = actual.poligono;
    }
    if (t != tick) {
        posicion[0] = actual.x, posicion[1] = actual.y, posicion[2] = actual.z;
        poligono = actual.poligono;
    }
    tick = t;
    objetivo = e;
}

PosMundo ObjetivoCacheado::GetPosPrevista() const {
    PosMundo r{posicion[0], posicion[1], posicion[2], poligono};
    if (!poligono || !poligonoAnterior) return r;
    const Sector* s = poligono->GetSector();
    if (!s || s != poligonoAnterior->GetSector()) return r;
    float hasta[3];
    // From x = 100 to x = 103 in one tick, the target is expected at 103 + 20 * 3 = 163.
    for (int i = 0; i < 3; i++) hasta[i] = posicion[i] + 20.0f * (posicion[i] - posicionAnterior[i]);
    ResultadoSegmento rs;
    // The target does not stop its own path.
    s->TestSegmentoMovimiento(posicion, hasta, poligono, 7, nullptr, objetivo, &rs);
    // Without a polygon from the test, the last place stands.
    if (!rs.poligono) return r;
    return PosMundo{rs.punto[0], rs.punto[1], rs.punto[2], rs.poligono};
}
