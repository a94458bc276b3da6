// State 11: the network briefing.
#include "Main/EstadoBriefingRed.h"

#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaMenu.h"
#include "Red/PartidaRed.h"
#include "Sonido/MapeadorInput.h"

void EstadoBriefingRed::Activa() {
    ActivaBriefing(false);
    votoSalto = false;
    if (g_SupraInterfaz) vueltaActivacion = g_SupraInterfaz->GetVueltaPrograma();
}

void EstadoBriefingRed::Desactiva() {
    EstadoBriefing::Desactiva();
    votoSalto = false;
}

bool EstadoBriefingRed::UpdateBriefing() {
    if (!reproductor || !reproductor->corriendo) return true;
    if (!reproductor->Update()) return false;
    LanzaEventoFin();
    if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
    return true;
}

bool EstadoBriefingRed::IsVentanaLista() const {
    return reproductor && reproductor->corriendo ? reproductor->juegoCorre : true;
}

void EstadoBriefingRed::FinBriefing() {
    LanzaEventoFin();
    if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
}

void EstadoBriefingRed::MarcaVentana() {
    if (reproductor) reproductor->pideFin = true;
}

void EstadoBriefingRed::Update() {
    if (!reproductor) return;
    if (!reproductor->corriendo) {
        if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
        return;
    }
    // The script advances inside the runner's turns; without them, every frame.
    PartidaRed* p = GetPartida();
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
    if (e.tipo == EVT_TECLA_ABAJO && e.a == 27 && p) p->CuentaPausa();
    if ((e.tipo == EVT_TECLA_ABAJO && e.a == 27) || e.tipo == EVT_DCHO_ABAJO) {
        votoSalto = true;
        // The vote goes out with the next turn's requests.
        if (p) p->PideRed(PETICION_SALIR_BRIEFING);
    }
}

PartidaRed* EstadoBriefingRed::GetPartida() {
    if (partida) return partida;
    return g_GestorAplicacion ? g_GestorAplicacion->GetPartidaRed() : nullptr;
}
