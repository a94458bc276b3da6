// State 11: the network briefing.
#include "Main/EstadoBriefingRed.h"

#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaMenu.h"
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
    // Without the network runner's turns the script advances every frame.
    UpdateBriefing();
}

void EstadoBriefingRed::Draw(GEAreaDibujo& area) {
    if (!reproductor || !reproductor->corriendo) return;
    if (reproductor->dibujaJuego && g_SupraInterfaz) g_SupraInterfaz->Draw(area);
    reproductor->Draw(area);
}

void EstadoBriefingRed::OnInput(const EventoInput& e) {
    if (IsAltEnter(e)) {
        if (g_GestorAplicacion) g_GestorAplicacion->AlternaPantallaCompleta();
        return;
    }
    if ((e.tipo == EVT_TECLA_ABAJO && e.a == 27) || e.tipo == EVT_DCHO_ABAJO) votoSalto = true;
}
