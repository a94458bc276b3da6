// The application's services to the game screen.
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"

#include "LibreriaGrafica/GEModoVideo.h"

namespace {
ServiciosPantalla* g_ServiciosPantalla = nullptr;
} // namespace

void SetServiciosPantalla(ServiciosPantalla* servicios) { g_ServiciosPantalla = servicios; }

ServiciosPantalla* GetServiciosPantalla() { return g_ServiciosPantalla; }

void GetTamanoPaginas(int32_t& ancho, int32_t& alto) {
    GEModoVideo modo;
    if (g_ServiciosPantalla) g_ServiciosPantalla->GetModoVideo(modo);
    // Each side falls back by itself, so a mode of 800 by 0 gives 800 by 480. GetModoVideo's
    // result is not looked at; just the sizes it leaves in modo count.
    ancho = modo.ancho > 0 ? modo.ancho : 640;
    alto = modo.alto > 0 ? modo.alto : 480;
}
