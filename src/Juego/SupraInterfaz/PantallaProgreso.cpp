// Stand-in for the load and save progress screen.
#include "Juego/SupraInterfaz/PantallaProgreso.h"

#include "utils/Ayudantes.h"

PantallaProgreso* g_PantallaProgreso = nullptr;

namespace {

void AvisaPantalla(int porcentaje) {
    if (g_PantallaProgreso) g_PantallaProgreso->SetPorcentaje(porcentaje);
}

} // namespace

int PantallaProgreso::Init() {
    SetAvisoProgreso(AvisaPantalla);
    return 0;
}

void PantallaProgreso::Free() { SetAvisoProgreso(nullptr); }
