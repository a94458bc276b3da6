// The scenarios' wall marks: each sector's wall edges with its scenario's wall switches.
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"

// Hands each scenario's wall switches to its built sector, and marks the scenarios that one
// scenario shows at a given angle. The manager's wall pass leaves the sector checks to each
// scenario.
void Escenario::MarcaMuros() {
    Sector* s = GetSector();
    if (!s || !s->IsConstruido()) return;
    s->MarcaMuros(paredesFinalMundo != 0, paredesGolpeables != 0);
    s->MarcaTramos();
}

void GestorEscenarios::MarcaMuros() {
    for (int32_t i = 0; i < numEscenarios; i++)
        if (Escenario* e = GetEscenario(i)) e->MarcaMuros();
}

void GestorEscenarios::MarcaEscenariosVisor(int32_t escenario, uint32_t inclinacion,
                                            std::vector<uint8_t>& marcas) const {
    auto marca = [&](int32_t i) {
        // An index outside the table or beyond the caller's vector is dropped, so marcas never
        // grows here.
        if (i >= 0 && i < numEscenarios && size_t(i) < marcas.size()) marcas[size_t(i)] = 1;
    };
    marca(escenario);
    const Escenario* e = GetEscenario(escenario);
    if (!e) return;
    for (const EscenarioAdicional& a : e->adicionales) {
        // A linked scenario with no restriction, or with one whose angles are not fixed, is marked
        // at every angle.
        const RestriccionVista* r = a.restriccion.get();
        // Outside the arc from angulo0 round to angulo1.
        bool fuera = !r || !r->angulosFijados || inclinacion - r->angulo0 > r->angulo1 - r->angulo0;
        if (fuera) marca(a.escenario);
    }
}
