// The network in-game menu state.
#include "Main/EstadoMenuJuegoRed.h"

#include "Main/GestorAplicacion.h"
#include "Menus/PantallaInGameRed.h"
#include "Menus/SesionJuego.h"
#include "Red/PartidaRed.h"

#include <new>

// Keeps a network game going while its in-game menu is open: each Update serves the menu first and
// then runs a turn, and each Draw puts the network status over the menu. The two creation hooks
// are called from the base Init and swap in the network screen. Leaving and restarting are handed
// on as requests through PideRed and MarcaRed, once the menu is closed.
PartidaRed* EstadoMenuJuegoRed::GetPartida() {
    if (partida) return partida;
    return g_GestorAplicacion ? g_GestorAplicacion->GetPartidaRed() : nullptr;
}

PantallaMenu* EstadoMenuJuegoRed::CreaPantallaInGame() { return new (std::nothrow) PantallaInGameRed; }

int32_t EstadoMenuJuegoRed::GetTipoDuenoInGame() const { return DUENO_MENU_JUEGO_RED; }

void EstadoMenuJuegoRed::Update() {
    EstadoMenuJuego::Update();
    PartidaRed* p = GetPartida();
    if (p && p->IsTurnosActivos()) p->RunTurno();
}

void EstadoMenuJuegoRed::Draw(GEAreaDibujo& area) {
    EstadoMenuJuego::Draw(area);
    if (PartidaRed* p = GetPartida()) p->DrawEstado(area);
}

void EstadoMenuJuegoRed::CierraHerramientas() {
    CierraTodo();
    if (PartidaRed* p = GetPartida()) p->PideRed(PETICION_ABANDONAR);
}

bool EstadoMenuJuegoRed::CargaRapidaRed() {
    SetMusicaMenu(false);
    PartidaRed* p = GetPartida();
    // While this flag is up, EstadoJuegoRed::OnPartidaCargada does not end the runner and
    // IniciaPartidaPendiente does not start the mission. It is lowered right after the call,
    // whether or not the load succeeded.
    if (p) p->CargandoPartida = true;
    bool pedida = g_SesionJuego && g_SesionJuego->CargaRapida();
    if (p) p->CargandoPartida = false;
    if (!pedida) {
        UpdateMusicaMenuC();
        return false;
    }
    CierraTodo();
    return true;
}

void EstadoMenuJuegoRed::GrabaRapida() {
    SetMusicaMenu(false);
    if (g_SesionJuego) g_SesionJuego->GrabaRapida();
}

// Unlike CierraYLanza, this does not launch the mission itself; it only leaves the mark with the
// session.
void EstadoMenuJuegoRed::CierraYMenu() {
    SetMusicaMenu(false);
    CierraTodo();
    if (g_SesionJuego) g_SesionJuego->MarcaRed();
}
