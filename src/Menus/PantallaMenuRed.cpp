// The base of the network screens.
#include "Menus/PantallaMenuRed.h"

#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Red/PartidaRed.h"
#include "Ventanas/V_VentanaPopUp.h"
#include "utils/TablaCadenas.h"

#include <new>

// Adds to the menu base what the network screens have in common: the PartidaRed they work with, a
// pop-up child and a notice with a single answer. MuestraAviso files its question in the shared
// confirmation request and marks it as open; CierraAviso withdraws it. Moves to another main menu
// screen pass through GetMenu, so they do nothing under a different owner kind.
void PantallaMenuRed::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    // Cleared and not deleted here, as Init handed the pop-up to the window as a child.
    popUp = nullptr;
    avisoAbierto = false;
}

int PantallaMenuRed::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                          const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    popUp = new (std::nothrow) V_VentanaPopUp;
    if (!popUp) return 1;
    // Without a rectangle the pop-up gets the whole 640 x 480 design area.
    popUp->Init("ERROR", r ? *r : GERectangulo{0, 0, kAnchoDisenoMenu, kAltoDisenoMenu});
    AddHija(popUp);
    return 0;
}

PartidaRed* PantallaMenuRed::GetPartida() {
    if (partida) return partida;
    return g_GestorAplicacion ? &g_GestorAplicacion->partidaRed : nullptr;
}

EstadoMenuPrincipal* PantallaMenuRed::GetMenu() {
    return dueno && tipoDueno == DUENO_MENU_PRINCIPAL ? static_cast<EstadoMenuPrincipal*>(dueno) : nullptr;
}

void PantallaMenuRed::MuestraPantallaMenu(PantallaMenu* EstadoMenuPrincipal::*pantalla) {
    if (EstadoMenuPrincipal* menu = GetMenu()) MuestraPantalla(menu->*pantalla);
}

void PantallaMenuRed::MuestraAviso(const char* idTexto, V_Ventana* hija) {
    // An answer left from an earlier question must not be taken for this one's.
    peticion.respuesta = 0;
    PideConfirmacion(PeticionConfirmacion::TIPO_ACEPTAR, uint32_t(EmpaquetaIdTexto(idTexto)), hija,
                     NOTIF_BOTON_ACTIVADO, 0);
    avisoAbierto = true;
}

bool PantallaMenuRed::CierraAviso() {
    if (!avisoAbierto) return false;
    avisoAbierto = false;
    // The request is withdrawn as well as its answer, so it does not stay pending after the notice
    // ends.
    peticion.pendiente = false;
    peticion.respuesta = 0;
    return true;
}
