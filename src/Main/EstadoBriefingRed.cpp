// State 11: the network briefing.
#include "Main/EstadoBriefingRed.h"

#include "Juego/Mision/ReproductorBriefing.h"
#include "Juego/SupraInterfaz/SupraInterfaz.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaMenu.h"
#include "Sonido/MapeadorInput.h"

EstadoBriefingRed::EstadoBriefingRed() = default;
EstadoBriefingRed::~EstadoBriefingRed() = default;

int EstadoBriefingRed::Init() {
    Libera();
    reproductor = std::make_unique<ReproductorBriefing>();
    vuelta = ESTADO_MENU_PRINCIPAL;
    inicializado = true;
    return 0;
}

void EstadoBriefingRed::Libera() {
    if (reproductor) reproductor->Stop();
    reproductor.reset();
    inicializado = false;
}

int EstadoBriefingRed::CargaScript(const char* nombre) {
    if (!reproductor || !nombre) return 1;
    return reproductor->Load((std::string("DATA\\BRIEFING\\") + nombre).c_str());
}

void EstadoBriefingRed::SetMensaje(const char* t, int32_t v, bool f) {
    texto = t ? t : "";
    vuelta = v;
    flag = f;
    if (!texto.empty()) CargaScript(texto.c_str());
}

void EstadoBriefingRed::Activa() {
    CambiaModoVideo(kAnchoDisenoMenu, kAltoDisenoMenu);
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(false);
    votoSalto = false;
    if (g_SupraInterfaz) {
        vueltaActivacion = g_SupraInterfaz->GetVueltaPrograma();
        if (MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr) {
            m->GetTeclado().Limpia();
            m->GetBotonesRaton().Limpia();
        }
        g_SupraInterfaz->SetTerminalVisible(false);
    }
}

void EstadoBriefingRed::Desactiva() {
    if (reproductor) reproductor->Stop();
    if (g_SupraInterfaz) {
        if (MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr) {
            m->GetTeclado().Limpia();
            m->GetBotonesRaton().Limpia();
        }
        g_SupraInterfaz->SetTerminalVisible(true);
    }
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
    votoSalto = false;
}

bool EstadoBriefingRed::UpdateBriefing() {
    if (!reproductor || !reproductor->corriendo) return true;
    if (!reproductor->Update()) return false;
    if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
    return true;
}

bool EstadoBriefingRed::IsVentanaLista() const {
    return reproductor && reproductor->corriendo ? reproductor->juegoCorre : true;
}

void EstadoBriefingRed::FinBriefing() {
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

void EstadoBriefingRed::NotificaEvento(const char* t) {
    if (reproductor) reproductor->Notifica(t);
}

void EstadoBriefingRed::RecibeValor(int32_t valor) {
    if (reproductor) reproductor->RecibeValor(valor);
}
