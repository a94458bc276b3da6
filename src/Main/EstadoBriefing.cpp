// State 10: a briefing script.
#include "Main/EstadoBriefing.h"

#include "Juego/Mision/ReproductorBriefing.h"
#include "Juego/SupraInterfaz/SupraInterfaz.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaMenu.h"
#include "Sonido/MapeadorInput.h"

void GetBarrasBriefing(int32_t ancho, int32_t alto, GERectangulo& arriba, GERectangulo& abajo) {
    int32_t barra = alto / 4;
    arriba = {0, 0, ancho, barra};
    abajo = {0, alto - barra, ancho, barra};
}

EstadoBriefing::EstadoBriefing() = default;
EstadoBriefing::~EstadoBriefing() = default;

int EstadoBriefing::Init() {
    Libera();
    reproductor = std::make_unique<ReproductorBriefing>();
    vuelta = ESTADO_MENU_PRINCIPAL;
    pausado = false;
    inicializado = true;
    return 0;
}

void EstadoBriefing::Libera() {
    if (reproductor) reproductor->Stop();
    reproductor.reset();
    inicializado = false;
}

int EstadoBriefing::CargaScript(const char* nombre) {
    if (!reproductor || !nombre) return 1;
    return reproductor->Load((std::string("DATA\\BRIEFING\\") + nombre).c_str());
}

void EstadoBriefing::SetMensaje(const char* t, int32_t v, bool f) {
    texto = t ? t : "";
    vuelta = v;
    flag = f;
    if (!texto.empty()) CargaScript(texto.c_str());
}

void EstadoBriefing::Activa() {
    CambiaModoVideo(kAnchoDisenoMenu, kAltoDisenoMenu);
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(false);
    pausado = false;
    if (g_SupraInterfaz) {
        if (MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr) {
            m->GetTeclado().Limpia();
            m->GetBotonesRaton().Limpia();
        }
        g_SupraInterfaz->SetTerminalVisible(false);
    }
}

void EstadoBriefing::Desactiva() {
    if (reproductor) reproductor->Stop();
    if (g_SupraInterfaz) {
        if (MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr) {
            m->GetTeclado().Limpia();
            m->GetBotonesRaton().Limpia();
        }
        g_SupraInterfaz->SetTerminalVisible(true);
    }
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
}

void EstadoBriefing::Termina(bool conEvento) {
    // The end event goes to the world's mission once it exists.
    (void)conEvento;
    if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
}

void EstadoBriefing::Update() {
    if (pausado || !reproductor) return;
    if (reproductor->corriendo) {
        bool fin = reproductor->Update();
        if (!fin && reproductor->juegoCorre && g_SupraInterfaz) g_SupraInterfaz->Update(1);
        if (!fin) return;
    }
    Termina(true);
}

void EstadoBriefing::Draw(GEAreaDibujo& area) {
    if (!reproductor || !reproductor->corriendo) return;
    if (reproductor->dibujaJuego) {
        if (g_SupraInterfaz) g_SupraInterfaz->Draw(area);
    } else {
        GERectangulo arriba, abajo;
        GetBarrasBriefing(area.ancho, area.alto, arriba, abajo);
        area.FillRect(arriba, 0, DIBUJO_NORMAL);
        area.FillRect(abajo, 0, DIBUJO_NORMAL);
    }
    reproductor->Draw(area);
}

void EstadoBriefing::OnInput(const EventoInput& e) {
    GestorAplicacion* a = g_GestorAplicacion;
    if (IsAltEnter(e)) {
        if (a) a->AlternaPantallaCompleta();
        return;
    }
    if (!reproductor) return;
    const bool pasadoInicio = g_SupraInterfaz && g_SupraInterfaz->GetVueltaPrograma() > 3;
    if (e.tipo == EVT_TECLA_ABAJO && e.a == 19) {
        pausado = !pausado;
        reproductor->Reset(pausado);
    } else if (e.tipo == EVT_TECLA_ABAJO && e.a == 27) {
        if (reproductor->etiquetaSalto < 0) {
            if (pasadoInicio) {
                reproductor->Arranca();
                Termina(true);
            }
        } else {
            reproductor->SaltaEtiqueta();
            if (a && a->IsModoDesarrollo() && e.modificadores == MOD_SHIFT) {
                Termina(false);
            }
        }
    } else if (e.tipo == EVT_DCHO_ABAJO) {
        if (reproductor->etiquetaSalto >= 0) {
            reproductor->SaltaEtiqueta();
        } else if (pasadoInicio) {
            reproductor->Arranca();
            Termina(true);
        }
    }
}

void EstadoBriefing::NotificaEvento(const char* t) {
    if (reproductor) reproductor->Notifica(t);
}

void EstadoBriefing::RecibeValor(int32_t valor) {
    if (reproductor) reproductor->RecibeValor(valor);
}
