// The network profile screen.
#include "Menus/PantallaJugadoresRed.h"

#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Menus/SesionJuego.h"
#include "Red/PartidaRed.h"

#include <new>

// Adapts the players screen to network play: the chosen profile goes into the session, and
// PartidaRed then decides which screen follows. DesdeLineaOrdenes is read in each handler, because
// a game begun that way has its next screen already requested in PantallaPedida, and Escape there
// asks to quit instead of going back. What is not special to the network is passed on to
// PantallaJugadores.
PartidaRed* PantallaJugadoresRed::GetPartida() {
    if (partida) return partida;
    return g_GestorAplicacion ? &g_GestorAplicacion->partidaRed : nullptr;
}

ItemJugador* PantallaJugadoresRed::CreaItem(const char* nombre, int32_t id) {
    return new (std::nothrow) ItemJugadorRed(nombre, id, GetFuenteListaMenu());
}

void PantallaJugadoresRed::Acepta() {
    auto* item = lista ? static_cast<ItemJugador*>(lista->GetSeleccionado()) : nullptr;
    if (!item || IsEditando()) return;
    if (g_SesionJuego) g_SesionJuego->idPerfil = item->id;
    PartidaRed* p = GetPartida();
    if (!p) return;
    // The cast holds only for this owner kind; under another owner menu stays null and no screen
    // is shown.
    auto* menu = dueno && tipoDueno == DUENO_MENU_PRINCIPAL ? static_cast<EstadoMenuPrincipal*>(dueno) : nullptr;
    if (p->DesdeLineaOrdenes) {
        p->VuelveMenuRed();
        if (!menu) return;
        PantallaMenu* siguiente = p->PantallaPedida == PantallaRedPedida::MisionesRed ? menu->pantallaMisionesRed
                                                                                      : menu->pantallaEsperaServidor;
        // Reset after siguiente has been chosen from it, so the request serves once.
        p->PantallaPedida = PantallaRedPedida::Ninguna;
        MuestraPantalla(siguiente);
        return;
    }
    p->ReiniciaSesion();
    if (menu) MuestraPantalla(menu->pantallaConexion);
}

bool PantallaJugadoresRed::OnKey(int32_t contexto, const EventoInput& e) {
    // During a name edit Escape must reach the base class instead, so that it does not leave the
    // screen.
    if (!IsEditando() && e.tipo == EVT_TECLA_ABAJO && e.a == 27 && e.modificadores == 0) {
        const PartidaRed* p = GetPartida();
        if (p && p->DesdeLineaOrdenes)
            ::PideSalir();
        else
            VuelvePrincipal();
        return true;
    }
    return PantallaJugadores::OnKey(contexto, e);
}

void PantallaJugadoresRed::OnMouse(int32_t contexto, const EventoInput& e) {
    const PartidaRed* p = GetPartida();
    if (e.tipo == EVT_DCHO_ABAJO && p && p->DesdeLineaOrdenes) {
        // Calls the window base directly, which skips the players screen's own right-button
        // handling.
        V_Ventana::OnMouse(contexto, e);
        return;
    }
    PantallaJugadores::OnMouse(contexto, e);
}
