// The game screen's keyboard orders.
#include "Pantalla/SupraInterfaz/OrdenesTeclado.h"

#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "Sonido/MapeadorInput.h"

#include <cstdio>

// Turns one event into at most one order: menu first, then deselection, then the ally keys 1 to 9,
// stopping at the first match. The menu order needs just the services and the mapper, so it works
// even before an interface is loaded; the others need a loaded GestorInterfaz. A negative action
// index means the name is not mapped and is passed over.
bool OrdenesTeclado::Dispatch(const EventoInput& evento) {
    ServiciosPantalla* servicios = GetServiciosPantalla();
    if (!servicios) return false;
    MapeadorInput* m = servicios->GetMapeador();
    const int irAMenu = FindAccionInput("IR_A_MENU");
    if (m && irAMenu >= 0 && m->IsAccionEnEvento(irAMenu, evento)) {
        servicios->PideMenuJuego();
        return true;
    }
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    if (!m || !gi || !gi->cargado) return false;
    const int deselecciona = FindAccionInput("DESELECCIONAR_INTERFACES");
    if (deselecciona >= 0 && m->IsAccionEnEvento(deselecciona, evento)) {
        gi->Deselecciona();
        return true;
    }
    for (int n = 1; n <= 9; n++) {
        // The plain action is tried before the multiple one, so an event mapped to both selects
        // singly. For n = 3 the names are SELECCIONAR_ALIADO_3 and SELECCIONAR_ALIADO_MULTIPLE_3.
        for (const bool multiple : {false, true}) {
            char nombre[40];
            std::snprintf(nombre, sizeof nombre, "SELECCIONAR_ALIADO_%s%d", multiple ? "MULTIPLE_" : "", n);
            const int accion = FindAccionInput(nombre);
            if (accion >= 0 && m->IsAccionEnEvento(accion, evento)) {
                gi->SeleccionaPorTecla(char('0' + n), multiple);
                return true;
            }
        }
    }
    return false;
}
