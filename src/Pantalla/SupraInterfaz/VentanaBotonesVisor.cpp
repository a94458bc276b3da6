// The viewers' button window.
#include "Pantalla/SupraInterfaz/VentanaBotonesVisor.h"

VentanaBotonesVisor::~VentanaBotonesVisor() { SueltaBotones(); }

int VentanaBotonesVisor::Init(const GERectangulo& r) {
    SueltaBotones();
    return V_Ventana::Init(kCapa, "BOTONES VISORES", &r);
}

void VentanaBotonesVisor::Free() {
    SueltaBotones();
    V_Ventana::Free();
}

int VentanaBotonesVisor::IsInside(int32_t x, int32_t y) { return GetHijaEn(x, y) ? 1 : 0; }

// Removing a child changes the list, so each pass asks for the first one again instead of
// iterating, and an empty list ends the loop at once.
void VentanaBotonesVisor::SueltaBotones() {
    while (!hijas.IsVacia()) RemoveHija(hijas.GetPrimero());
}
