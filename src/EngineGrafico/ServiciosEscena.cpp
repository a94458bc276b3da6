// The game's services as the scenes reach them.
#include "EngineGrafico/ServiciosEscena.h"

#include "utils/Ayudantes.h"

namespace {
// Borrowed, never deleted here: the object must outlive its use or be replaced through
// SetServiciosEscena. The forwarding functions test it on every call, so they also work before it
// is set.
ServiciosEscena* g_servicios = nullptr;
}

void SetServiciosEscena(ServiciosEscena* s) { g_servicios = s; }
ServiciosEscena* GetServiciosEscena() { return g_servicios; }
uint32_t GetTickMundoEscena() { return g_servicios ? g_servicios->GetTickMundo() : 0; }
GELibreriaGrafica* GetLibreriaEscena(const char* nombre) {
    return g_servicios ? g_servicios->GetLibreria(nombre) : nullptr;
}
void NotificaProgresoEscena(int porcentaje) {
    if (g_servicios)
        g_servicios->NotificaProgreso(porcentaje);
    else
        AvanzaProgreso(porcentaje);
}
