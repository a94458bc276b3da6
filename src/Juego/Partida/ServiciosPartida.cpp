// The application's services to the simulation.
#include "Juego/Partida/ServiciosPartida.h"

namespace {
// A borrowed pointer: replacing it does not destroy the previous object, which must outlive its
// time here.
ServiciosPartida* g_ServiciosPartida = nullptr;
} // namespace

void SetServiciosPartida(ServiciosPartida* servicios) { g_ServiciosPartida = servicios; }

ServiciosPartida* GetServiciosPartida() { return g_ServiciosPartida; }

// The request is dropped when no services are installed; the other void forwarders below do the
// same.
void SelectBichoInterfaz(Bicho* b, int32_t tipoSeleccion) {
    if (ServiciosPartida* s = GetServiciosPartida()) s->SelectBicho(b, tipoSeleccion);
}

void EnfocaBichoDesde(Bicho* b, Bicho* paso, int32_t modo) {
    if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaBichoDesde(b, paso, modo);
}

void EnfocaBichoVista(Bicho* b) {
    if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaBicho(b);
}

void EnfocaBichoEscenarioVista(Bicho* b, int32_t escenario) {
    if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaBichoEscenario(b, escenario);
}

// The short circuit returns false without services, which the caller cannot distinguish from a
// panel that was not found.
bool MarcaTecladoVista(Bicho* b, bool siguiendo, bool activa) {
    ServiciosPartida* s = GetServiciosPartida();
    return s && s->MarcaTecladoVisor(b, siguiendo, activa);
}

bool IsBichoEnEscenarioVista(const Bicho* b) {
    ServiciosPartida* s = GetServiciosPartida();
    return s && s->IsBichoEnEscenarioVisor(b);
}

void NotificaEventoBichoInterfaz(Bicho* b, int32_t evento) {
    if (ServiciosPartida* s = GetServiciosPartida()) s->NotificaEventoBicho(b, evento);
}

uint32_t GetEstadoPantalla(int32_t& escenarioMarcado) {
    // Set before the services are consulted, so that the caller gets -1 both without services and
    // when an implementation leaves the output untouched.
    escenarioMarcado = -1;
    ServiciosPartida* s = GetServiciosPartida();
    return s ? s->GetEstadoPantalla(escenarioMarcado) : 0;
}
