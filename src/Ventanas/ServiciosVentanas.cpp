// The application's services to the window system.
#include "Ventanas/ServiciosVentanas.h"

namespace {
ServiciosVentanas* g_ServiciosVentanas = nullptr;
} // namespace

void SetServiciosVentanas(ServiciosVentanas* servicios) { g_ServiciosVentanas = servicios; }

ServiciosVentanas* GetServiciosVentanas() { return g_ServiciosVentanas; }
