// The game screen's keyboard orders.
#include "Pantalla/SupraInterfaz/OrdenesTeclado.h"

#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Sonido/EventoInput.h"
#include "Sonido/MapeadorInput.h"

bool OrdenesTeclado::Dispatch(const EventoInput& evento) {
    ServiciosPantalla* servicios = GetServiciosPantalla();
    if (!servicios) return false;
    MapeadorInput* m = servicios->GetMapeador();
    const int irAMenu = FindAccionInput("IR_A_MENU");
    if (m && irAMenu >= 0 && m->IsAccionEnEvento(irAMenu, evento)) {
        servicios->PideMenuJuego();
        return true;
    }
    return false;
}
