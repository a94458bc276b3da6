/*
 * Sends an entity running towards an escape point and picks the animation it falls with.
 * CorreHuida gives the movement manager one order, and 0 means only that the order did not fail
 * within the call, so a chosen point can still prove unreachable later. The fall is a plain table
 * lookup that shares nothing with the run.
 */
#include "Juego/UtilesCompor/Incapacidad.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuntosHuida.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

namespace {

constexpr float kVelocidadHuida = 5.5f;
constexpr int32_t kTipoMovimientoHuida = 7;
constexpr int32_t kOrdenHuida = 203;
constexpr int32_t kOrdenSitio = 75;

int CorreHuida(GestorMovimiento& g, const PosMundo& p, bool girar, int32_t orden) {
    return girar ? g.GoToPosYGirar(p, kVelocidadHuida, 1, 0, 0, kTipoMovimientoHuida, orden)
                 : g.GoToPos(p, kVelocidadHuida, 1, 0, 0, kTipoMovimientoHuida, orden);
}

} // namespace

void CorreAPuntoDeHuida(GestorMovimiento& gestor, const Bicho& b, bool girar) {
    const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    // Points are tried in list order, not by distance. Without a world, map managers or escape
    // points, only the fallback below is ordered.
    if (g && g->puntosHuida)
        for (Transfer* t : g->puntosHuida->GetPuntos())
            if (t && CorreHuida(gestor, t->GetPosicion(), girar, kOrdenHuida) == 0) return;
    PosMundo propia;
    propia.x = b.pos[0], propia.y = b.pos[1], propia.z = b.pos[2];
    propia.poligono = b.poligono;
    CorreHuida(gestor, propia, girar, kOrdenSitio);
}

int32_t AnimCaidaAtontado(int32_t postura, bool empujado) {
    ID_ANIMACION(CAER_ATONTADO);
    ID_ANIMACION(CAER_ATONTADO_ARROD);
    ID_ANIMACION(CAER_ATONTADO_TUMB);
    ID_ANIMACION(SER_EMPUJADO);
    ID_ANIMACION(SER_EMPUJADO_ARROD);
    ID_ANIMACION(SER_EMPUJADO_TUMB);
    const int32_t caer[3] = {CAER_ATONTADO, CAER_ATONTADO_ARROD, CAER_ATONTADO_TUMB};
    const int32_t empuje[3] = {SER_EMPUJADO, SER_EMPUJADO_ARROD, SER_EMPUJADO_TUMB};
    // Keeps the index inside both tables: a pushed entity with posture 5 gets SER_EMPUJADO.
    if (postura < 0 || postura > 2) postura = 0;
    return empujado ? empuje[postura] : caer[postura];
}
