// The base of the network lobbies.
#include "Menus/PantallaLobbyRed.h"

#include "Main/EstadoMenuPrincipal.h"
#include "Red/ColaMensajesRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Ventanas/ServiciosVentanas.h"
#include "utils/ConfigFuentes.h"

#include <memory>

// Runs a network lobby around the message queue that Abre takes from PartidaRed. Each Update
// receives, checks that the queue is still alive, passes on player changes and then hands the
// messages one by one to the derived lobby's OnMensaje. The flag abierta, set by Abre and cleared
// by Cierra, stops that loop and keeps a closed screen from changing the menu. Leaving closes the
// queue through PartidaRed before the session list is shown.
SesionRed* PantallaLobbyRed::GetSesion() { return sesion ? sesion : g_SesionRed; }

bool PantallaLobbyRed::IsServidor() const { return cola && cola->IsServidor(); }

namespace {

// The input method follows the lobby when the font configuration asks for one.
void ImeLobbyRed(bool activa) {
    ServiciosVentanas* s = GetServiciosVentanas();
    // Without font settings, or with idiomaOriental off, the input method is left untouched.
    if (!s || !g_ConfigFuentes || !g_ConfigFuentes->idiomaOriental) return;
    if (activa)
        s->ActivaIME();
    else
        s->DesactivaIME();
}

} // namespace

void PantallaLobbyRed::Abre() {
    PartidaRed* p = GetPartida();
    cola = p ? p->Cola : nullptr;
    abierta = true;
    ImeLobbyRed(true);
}

void PantallaLobbyRed::Cierra() {
    abierta = false;
    ImeLobbyRed(false);
}

void PantallaLobbyRed::VuelveSesiones() {
    if (PartidaRed* p = GetPartida()) p->CierraCola();
    // Dropped together with the closed queue, so that a later Update cannot receive through a
    // stale pointer.
    cola = nullptr;
    MuestraPantallaMenu(&EstadoMenuPrincipal::pantallaSesiones);
}

void PantallaLobbyRed::Sale() { VuelveSesiones(); }

void PantallaLobbyRed::Update() {
    PartidaRed* p = GetPartida();
    if (cola) cola->Recibe();
    // Tested after Recibe, so a closure flagged there is acted on in the same update; messages
    // still queued are then not handled.
    if (!cola || cola->Cerrada) {
        if (abierta) Sale();
    } else {
        if (cola->JugadoresCambiados && p) {
            p->ActualizaJugadores();
            if (IsServidor()) ReenviaDatos();
        }
        // A message may start the game and close this screen: the rest stays queued.
        while (abierta && cola && !cola->Cerrada) {
            // The message is owned here and freed after the handler returns, so OnMensaje must
            // copy what it wants to keep.
            std::unique_ptr<MensajeRed> m = cola->SacaMensaje();
            if (!m) break;
            OnMensaje(*m);
        }
    }
    PantallaMenuRed::Update();
}

bool PantallaLobbyRed::OnKey(int32_t, const EventoInput& e) {
    // With a modifier held, Enter and Escape go to the edit line like other keys.
    if (e.tipo == EVT_TECLA_ABAJO && e.modificadores == 0 && (e.a == 13 || e.a == 27)) {
        if (e.a == 27) {
            Sale();
            return true;
        }
        if (PartidaRed* p = GetPartida()) p->EnviaChat(GetLineaChat().c_str());
        editChat.SetTexto(" ");
        return true;
    }
    editChat.OnKey(e, nullptr);
    return true;
}

void PantallaLobbyRed::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Sale();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
