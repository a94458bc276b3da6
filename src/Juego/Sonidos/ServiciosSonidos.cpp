// The services of the world's sounds in force.
#include "Juego/Sonidos/ServiciosSonidos.h"

namespace {
ServiciosSonidos g_porDefecto;
ServiciosSonidos* g_servicios = nullptr;
} // namespace

ServiciosSonidos& GetServiciosSonidos() { return g_servicios ? *g_servicios : g_porDefecto; }
void SetServiciosSonidos(ServiciosSonidos* s) { g_servicios = s; }
