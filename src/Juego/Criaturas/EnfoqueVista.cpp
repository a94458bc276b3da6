// Scenario look-ups behind focusing the view.
#include "Juego/Criaturas/EnfoqueVista.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"

namespace {

// Set on a 3D scenario that does not refuse the subjective camera.
constexpr uint32_t kFlagSubjetiva = 0x1;

// The scenario or its parent.
Escenario* Efectivo(int32_t indice) { return GetEscenario(GetEscenarioPadre(indice)); }

} // namespace

// The one bounds check that the other look-ups here rely on: a missing world, a negative index or
// one past the end gives null.
Escenario* GetEscenario(int32_t indice) {
    if (!g_Mundo || indice < 0 || indice >= g_Mundo->GetNumEscenarios()) return nullptr;
    return g_Mundo->GetEscenario(indice);
}

// Climbs one level: if 5 has parent 2, the result is 2 even when 2 has a parent too. A padre of -1
// marks a scenario without one.
int32_t GetEscenarioPadre(int32_t indice) {
    const Escenario* e = GetEscenario(indice);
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

// Null has two causes here, no such scenario or the flag being set, so it does not prove that
// GetEscenarioSubjetiva would find one.
Escenario* GetEscenarioSinSubjetiva(int32_t indice) {
    Escenario* e = Efectivo(indice);
    return e && !(e->flags & kFlagSubjetiva) ? e : nullptr;
}

Escenario* GetEscenarioSubjetiva(int32_t indice) {
    Escenario* e = Efectivo(indice);
    return e && (e->flags & kFlagSubjetiva) ? e : nullptr;
}

// A polygon without a sector also gives -1, which GetEscenario turns into null.
int32_t GetEscenarioPadrePoligono(const PoligonoSuelo* p) {
    if (!p || !p->GetSector()) return -1;
    return GetEscenarioPadre(p->GetSector()->GetIndice());
}

// Points into the record itself, so the caller does not own the list. Unlike the look-ups by kind,
// these three read the given scenario and not its parent.
ListaEnlazada<Bicho*>* GetEscenarioLista1(int32_t indice) {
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
