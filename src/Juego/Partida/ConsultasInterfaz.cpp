// The game screen's answers to the simulation.
#include "Juego/Partida/ConsultasInterfaz.h"

namespace {
// Not owned: nothing here deletes it, so whoever installs the object must install null or another
// one before destroying it.
ConsultasInterfaz* g_ConsultasInterfaz = nullptr;
} // namespace

void SetConsultasInterfaz(ConsultasInterfaz* consultas) { g_ConsultasInterfaz = consultas; }

ConsultasInterfaz* GetConsultasInterfaz() { return g_ConsultasInterfaz; }

// With no interface installed, the test of c gives false before the call is made.
bool IsSeleccionMultipleInterfaz() {
    const ConsultasInterfaz* c = GetConsultasInterfaz();
    return c && c->IsSeleccionMultiple();
}

// Like the forwarders below, passes b on untested, so the installed object receives a null b as it
// is.
void EmpiezaControlTecladoInterfaz(Bicho* b) {
    if (ConsultasInterfaz* c = GetConsultasInterfaz()) c->EmpiezaControlTeclado(b);
}

void TerminaControlTecladoInterfaz(Bicho* b) {
    if (ConsultasInterfaz* c = GetConsultasInterfaz()) c->TerminaControlTeclado(b);
}

void ActualizaControlTecladoInterfaz() {
    if (ConsultasInterfaz* c = GetConsultasInterfaz()) c->ActualizaControlTeclado();
}

void QuitaBichoMuertoInterfaz(Bicho* b) {
    if (ConsultasInterfaz* c = GetConsultasInterfaz()) c->QuitaBichoMuerto(b);
}

void DeseleccionaBichoInterfaz(Bicho* b) {
    if (ConsultasInterfaz* c = GetConsultasInterfaz()) c->DeseleccionaBicho(b);
}
