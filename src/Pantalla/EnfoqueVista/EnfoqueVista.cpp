// Scenario look-ups behind focusing the view.
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ServiciosPartida.h"

namespace {

// Set on a 3D scenario that does not refuse the subjective camera.
constexpr uint32_t kFlagSubjetiva = 0x1;

// The scenario or its parent.
Escenario* Efectivo(int32_t indice) { return GetEscenario(GetEscenarioPadre(indice)); }

} // namespace

Escenario* GetEscenario(int32_t indice) {
    // Every look-up by index passes through here, so a missing world and an index such as -1 both
    // end as null in the callers.
    if (!g_Mundo || indice < 0 || indice >= g_Mundo->GetNumEscenarios()) return nullptr;
    return g_Mundo->GetEscenario(indice);
}

int32_t GetEscenarioPadre(int32_t indice) {
    const Escenario* e = GetEscenario(indice);
    // Climbs one level only; -1 in padre means no parent. An index without a record comes back
    // unchanged, so the result still has to go through GetEscenario.
    return e && e->padre != -1 ? e->padre : indice;
}

Escenario* GetEscenario2D(int32_t indice) {
    Escenario* e = Efectivo(indice);
    return e && e->tipo == Escenario::TIPO_2D ? e : nullptr;
}

Escenario* GetEscenario3D(int32_t indice) {
    Escenario* e = Efectivo(indice);
    return e && e->tipo == Escenario::TIPO_3D ? e : nullptr;
}

Escenario* GetEscenarioExterior(int32_t indice) {
    ServiciosPartida* s = GetServiciosPartida();
    // The interior test is made on the index itself, before moving to the parent. Without the game
    // services no scenario counts as interior.
    if (!GetEscenario(indice) || (s && s->IsEscenarioInterior(indice))) return nullptr;
    return Efectivo(indice);
}

Escenario* GetEscenarioSinSubjetiva(int32_t indice) {
    Escenario* e = Efectivo(indice);
    // A missing scenario gives null here and in GetEscenarioSubjetiva, so null from one does not
    // mean that the other finds a record.
    return e && !(e->flags & kFlagSubjetiva) ? e : nullptr;
}

Escenario* GetEscenarioSubjetiva(int32_t indice) {
    Escenario* e = Efectivo(indice);
    return e && (e->flags & kFlagSubjetiva) ? e : nullptr;
}

int32_t GetEscenarioPadrePoligono(const PoligonoSuelo* p) {
    // The sector's index is used directly as a scenario index.
    if (!p || !p->GetSector()) return -1;
    return GetEscenarioPadre(p->GetSector()->GetIndice());
}

ListaEnlazada<Bicho*>* GetEscenarioLista1(int32_t indice) {
    // Uses the scenario's own record, not its parent's; the pointer leads into that record and
    // does not outlive it.
    Escenario* e = GetEscenario(indice);
    return e ? &e->ventanas : nullptr;
}

ListaEnlazada<Bicho*>* GetEscenarioLista2(int32_t indice) {
    Escenario* e = GetEscenario(indice);
    return e ? &e->vallas : nullptr;
}

ListaEnlazada<Bicho*>* GetEscenarioLista3(int32_t indice) {
    Escenario* e = GetEscenario(indice);
    return e ? &e->puertas : nullptr;
}

ListaEnlazada<Bicho*>* GetSectorDatosBicho(const Bicho* b) { return b ? GetEscenarioLista1(b->escenario) : nullptr; }
ListaEnlazada<Bicho*>* GetEscenarioDatosBicho(const Bicho* b) { return b ? GetEscenarioLista3(b->escenario) : nullptr; }
ListaEnlazada<Bicho*>* GetEscenarioDatosBicho2(const Bicho* b) {
    return b ? GetEscenarioLista2(b->escenario) : nullptr;
}

bool TestPuntoSector(const PosMundo& pos, uint32_t angulo1, uint32_t angulo2) {
    if (!pos.poligono || !pos.poligono->GetSector()) return false;
    const float p[3] = {pos.x, pos.y, pos.z};
    return pos.poligono->GetSector()->TestLineaVisionAngulo(p, angulo1, angulo2, pos.poligono);
}

int32_t BuscaPuntoVistaGiro(const PosMundo& pos, uint32_t angulo1, uint32_t angulo2, uint32_t& salida1,
                            uint32_t& salida2) {
    constexpr uint32_t kPaso = 0x0E38E38Eu; // 20 degrees
    constexpr int32_t kPasos = 18;
    for (int32_t ronda = 0; ronda < kPasos; ronda++) {
        for (int32_t j = 0; j < kPasos; j++) {
            const uint32_t k = uint32_t(ronda * kPasos + j);
            // Tries go in pairs, even k adding and odd k subtracting: k = 4 gives +40 degrees and
            // k = 5 gives -40. The unsigned arithmetic wraps at a full turn, so no range check is
            // needed.
            const uint32_t desvio = kPaso * (k / 2);
            const uint32_t a = (k & 1) ? angulo1 - desvio : angulo1 + desvio;
            if (TestPuntoSector(pos, a, angulo2)) {
                salida1 = a;
                salida2 = angulo2;
                // Counts rounds of 18 tries, not steps: a hit at k = 5 answers 1, one at k = 18
                // answers 2.
                return ronda + 1;
            }
        }
    }
    return kPasos;
}
