// The menu screens' shared input.
#include "Menus/PantallaNavegable.h"

#include "Sonido/EventoInput.h"

// Turns keyboard, mouse and pad events into the same three actions: Vuelve, ActivaFoco and Navega.
// Pad up and down are passed on as key codes 38 and 40, so Navega gets one set of values. A key
// pressed with a modifier is left unhandled.
bool PantallaNavegable::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: ActivaFoco(); return true;
        case 27: Vuelve(); return true;
        case 38:
        case 40: Navega(e.a); return true;
        default: return false;
    }
}

void PantallaNavegable::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Vuelve();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}

void PantallaNavegable::NotificaMando(int32_t contexto, const EventoInput& e) {
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    switch (e.a) {
        case 0: Vuelve(); break;
        case 1: ActivaFoco(); break;
        case 4: Navega(38); break;
        case 5: Navega(40); break;
        default: break;
    }
}
