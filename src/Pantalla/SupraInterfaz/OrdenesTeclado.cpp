// The game screen's keyboard orders.
#include "Pantalla/SupraInterfaz/OrdenesTeclado.h"

#include "Main/GestorAplicacion.h"
#include "Sonido/EventoInput.h"
#include "Sonido/MapeadorInput.h"

bool OrdenesTeclado::Dispatch(const EventoInput& evento) {
    if (!g_GestorAplicacion) return false;
    MapeadorInput* m = g_GestorAplicacion->GetMapeador();
    const int irAMenu = FindAccionInput("IR_A_MENU");
    if (m && irAMenu >= 0 && m->IsAccionEnEvento(irAMenu, evento)) {
        g_GestorAplicacion->PideMenuJuego();
        return true;
    }
    return false;
}
