// The services the mission asks of the layers above it.
#include "Juego/Mision/ServiciosMision.h"

namespace {
ServiciosMision g_porDefecto;
ServiciosMision* g_servicios = nullptr;
} // namespace

ServiciosMision& GetServiciosMision() { return g_servicios ? *g_servicios : g_porDefecto; }

void SetServiciosMision(ServiciosMision* servicios) { g_servicios = servicios; }
