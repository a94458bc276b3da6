// State 11: the network briefing.
#include "Main/EstadoBriefingRed.h"

#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/EstadoJuegoRed.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaMenu.h"
#include "Red/PartidaRed.h"
#include "Sonido/MapeadorInput.h"

namespace {
// The network briefing on screen: its player's voice waits report to this state's runner.
EstadoBriefingRed* g_BriefingRedActivo = nullptr;

// Gives the registered state's runner, but only while its turns are active; a runner that exists
// without turns counts as none, so s_EnRed answers false and s_PideListo sends nothing.
PartidaRed* GetPartidaActiva() {
    PartidaRed* p = g_BriefingRedActivo ? g_BriefingRedActivo->GetPartida() : nullptr;
    return p && p->IsTurnosActivos() ? p : nullptr;
}

// Runs on entering and again on leaving, so a skip requested in one briefing does not carry over
// into the next.
void QuitaVotoSalto(PartidaRed* p) {
    if (p) p->Peticion(PETICION_SALIR_BRIEFING) = false;
}
} // namespace

void EstadoBriefingRed::Activa() {
    ActivaBriefing(false);
    IniciaPartidaPendiente(GetPartida());
    QuitaVotoSalto(GetPartida());
    if (g_SupraInterfaz) vueltaActivacion = g_SupraInterfaz->GetVueltaPrograma();
    g_BriefingRedActivo = this;
    // Without the runner's turns nobody answers a ready report: the waits then play as local ones.
    ReproductorBriefing::s_EnRed = [] { return GetPartidaActiva() != nullptr; };
    ReproductorBriefing::s_PideListo = [] {
        if (PartidaRed* p = GetPartidaActiva()) p->PideListo();
    };
}

void EstadoBriefingRed::Desactiva() {
    EstadoBriefing::Desactiva();
    QuitaVotoSalto(GetPartida());
    SueltaEsperas();
}

EstadoBriefingRed::~EstadoBriefingRed() { SueltaEsperas(); }

void EstadoBriefingRed::SueltaEsperas() {
    // The hooks are static and shared, so only the registered state may clear them; if another
    // network briefing has taken over since, a late Desactiva or destructor here must leave its
    // hooks alone.
    if (g_BriefingRedActivo != this) return;
    g_BriefingRedActivo = nullptr;
    ReproductorBriefing::s_EnRed = nullptr;
    ReproductorBriefing::s_PideListo = nullptr;
}

bool EstadoBriefingRed::UpdateBriefing() {
    // Reports true without sending the end event when no script is running; the event and the
    // return request go out only on the turn where the player's Update returns true.
    if (!reproductor || !reproductor->corriendo) return true;
    if (!reproductor->Update()) return false;
    LanzaEventoFin();
    if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
    return true;
}

bool EstadoBriefingRed::IsVentanaLista() const {
    // Without a running script the answer is true, so a missing player does not hold the game
    // back.
    return reproductor && reproductor->corriendo ? reproductor->juegoCorre : true;
}

void EstadoBriefingRed::FinBriefing() {
    LanzaEventoFin();
    if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
}

void EstadoBriefingRed::MarcaVentana() {
    if (reproductor) reproductor->continua = true;
}

void EstadoBriefingRed::Update() {
    if (!reproductor) return;
    if (!reproductor->corriendo) {
        if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
        return;
    }
    // The script advances inside the runner's turns; without them, every frame.
    PartidaRed* p = GetPartida();
    // Just one of the two paths runs per frame; calling UpdateBriefing beside RunTurno would
    // advance the script an extra time.
    if (p && p->IsTurnosActivos())
        p->RunTurno();
    else
        UpdateBriefing();
}

void EstadoBriefingRed::Draw(GEAreaDibujo& area) {
    if (!reproductor || !reproductor->corriendo) return;
    if (reproductor->dibujaJuego && g_SupraInterfaz) g_SupraInterfaz->Draw(area);
    reproductor->Draw(area);
    if (PartidaRed* p = GetPartida()) p->DrawEstado(area);
}

void EstadoBriefingRed::OnInput(const EventoInput& e) {
    if (IsAltEnter(e)) {
        if (g_GestorAplicacion) g_GestorAplicacion->AlternaPantallaCompleta();
        return;
    }
    PartidaRed* p = GetPartida();
    // Escape (code 27) both counts a pause and, below, asks for the skip; the right button only
    // asks for the skip. Without a runner neither does anything.
    if (e.tipo == EVT_TECLA_ABAJO && e.a == 27 && p) p->CuentaPausa();
    // One player's skip leaves the briefing on every machine at the turn it is stamped for.
    if (((e.tipo == EVT_TECLA_ABAJO && e.a == 27) || e.tipo == EVT_DCHO_ABAJO) && p)
        p->PideRed(PETICION_SALIR_BRIEFING);
}

PartidaRed* EstadoBriefingRed::GetPartida() {
    if (partida) return partida;
    return g_GestorAplicacion ? g_GestorAplicacion->GetPartidaRed() : nullptr;
}
