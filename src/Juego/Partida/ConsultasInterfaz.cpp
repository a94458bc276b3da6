// The game screen's answers to the simulation.
#include "Juego/Partida/ConsultasInterfaz.h"

namespace {
ConsultasInterfaz* g_ConsultasInterfaz = nullptr;
} // namespace

void SetConsultasInterfaz(ConsultasInterfaz* consultas) { g_ConsultasInterfaz = consultas; }

ConsultasInterfaz* GetConsultasInterfaz() { return g_ConsultasInterfaz; }

bool IsSeleccionMultipleInterfaz() {
    const ConsultasInterfaz* c = GetConsultasInterfaz();
    return c && c->IsSeleccionMultiple();
}
