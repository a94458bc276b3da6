// State 10: a briefing script.
#include "Main/EstadoBriefing.h"

#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Juego/Mision/Mision.h"
#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/AmbientesEscenarios.h"
#include "Juego/Sonidos/GestorMusica.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Sonido/GestorEventosInput.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaMenu.h"
#include "Sonido/MapeadorInput.h"

// Plays a briefing script as an application state and then asks the manager for the state to
// return to. Init makes the player, SetMensaje names the script and the return state, and Activa
// takes the screen, sound and camera from the game until Desactiva gives them back. Update
// advances the player and OnInput pauses or skips it; both finish through Termina, which may
// launch the mission's closing event first. SetMensaje has to follow Init, which resets the return
// state and replaces the player.
void GetBarrasBriefing(int32_t ancho, int32_t alto, GERectangulo& arriba, GERectangulo& abajo) {
    // Integer division: a height of 601 gives bars of 150 rows, the lower one starting at row 451.
    int32_t barra = alto / 4;
    arriba = {0, 0, ancho, barra};
    abajo = {0, alto - barra, ancho, barra};
}

EstadoBriefing::EstadoBriefing() = default;
EstadoBriefing::~EstadoBriefing() = default;

int EstadoBriefing::Init() {
    Libera();
    reproductor = std::make_unique<ReproductorBriefing>();
    // These hooks are static and stay set after Libera. They capture nothing and look the globals
    // up at each call, so they hold no pointer that could go stale.
    ReproductorBriefing::s_DibujoJuego = [](bool on) {
        if (g_SupraInterfaz) g_SupraInterfaz->dibujoActivo = on ? 1 : 0;
    };
    ReproductorBriefing::s_Invulnerable = [] { GestorAplicacion::invulnerable = true; };
    ReproductorBriefing::s_DispositivoVideo = []() -> GEDispositivoVideo* {
        return g_VentanaPrincipal ? &g_VentanaPrincipal->GetDispositivo() : nullptr;
    };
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

// Returns 1 without a player or a name, otherwise whatever the player's Load returns.
int EstadoBriefing::CargaScript(const char* nombre) {
    if (!reproductor || !nombre) return 1;
    return reproductor->Load(nombre);
}

void EstadoBriefing::SetMensaje(const char* t, int32_t v, bool f) {
    // The text doubles as the script's name. A null or empty one loads nothing but still sets the
    // return state.
    texto = t ? t : "";
    vuelta = v;
    flag = f;
    if (!texto.empty()) CargaScript(texto.c_str());
}

namespace {

void LimpiaMapeador() {
    if (MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr) {
        m->GetTeclado().Limpia();
        m->GetBotonesRaton().Limpia();
    }
}

Visor* VisorPrincipal() {
    GestorVisores* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    return g ? g->GetVisorPrincipal() : nullptr;
}

} // namespace

void EstadoBriefing::Activa() { ActivaBriefing(true); }

// What is switched off here is switched back in Desactiva, so a change to one needs its match in
// the other.
void EstadoBriefing::ActivaBriefing(bool reanudaSonidos) {
    CambiaModoVideo(kAnchoDisenoMenu, kAltoDisenoMenu);
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(false);
    pausado = false;
    // Reset first, so that without a main view the camera of an earlier briefing is not kept.
    camaraGuardada = CamaraVisor{};
    if (SupraInterfaz* s = g_SupraInterfaz) {
        if (s->gestorInterfaz) s->gestorInterfaz->PausaVoz();
        LimpiaMapeador();
        s->SetInterfazVisores(false);
        s->SetTerminalVisible(false);
        s->bloqueoCamara = 1;
        s->ratonVisores = 0;
        if (s->musica) s->musica->Para();
        if (const Visor* v = VisorPrincipal()) v->GuardaCamara(camaraGuardada);
    }
    GestorSndFis* sonidos = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr;
    if (reanudaSonidos && sonidos && sonidos->inicializado) sonidos->ReanudaTodo();
}

void EstadoBriefing::Desactiva() {
    if (reproductor) reproductor->Stop();
    if (SupraInterfaz* s = g_SupraInterfaz) {
        LimpiaMapeador();
        s->SetInterfazVisores(true);
        s->SetTerminalVisible(true);
        s->bloqueoCamara = 0;
        s->ratonVisores = 1;
        if (g_Mundo && g_Mundo->ambientes) g_Mundo->ambientes->ParaTodas();
        if (GestorVisores* g = s->GetGestorVisores()) {
            const GERectangulo vacio{};
            // The layout is set before the camera is restored, so the camera goes to the view that
            // is the main one afterwards.
            g->SetLayout(0, true, &vacio);
        }
        if (Visor* v = VisorPrincipal()) v->RestauraCamara(camaraGuardada);
    }
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
}

void EstadoBriefing::LanzaEventoFin() {
    Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    if (m && reproductor && reproductor->tieneEventoFin) m->LanzaEvento(reproductor->eventoFin);
}

// The event goes out before the change of state is asked for. Passing false leaves the mission
// without it.
void EstadoBriefing::Termina(bool conEvento) {
    if (conEvento) LanzaEventoFin();
    if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
}

void EstadoBriefing::Update() {
    if (pausado || !reproductor) return;
    // The menus' idle demo holds no keys for the briefing's pages: it goes straight to the mission.
    if (g_GestorAplicacion && g_GestorAplicacion->IsDemoInactiva() && g_GestorEventosInput &&
        g_GestorEventosInput->GetModoDemo() == GestorEventosInput::MODO_REPRODUCIENDO) {
        Termina(true);
        return;
    }
    // A player that is not running skips this block and the briefing ends at once.
    if (reproductor->corriendo) {
        bool fin = reproductor->Update();
        // The game's interface advances by one only while the script lets the game run, and not on
        // the frame that ends it.
        if (!fin && reproductor->juegoCorre && g_SupraInterfaz) g_SupraInterfaz->Update(1);
        if (!fin) return;
    }
    Termina(true);
}

void EstadoBriefing::Draw(GEAreaDibujo& area) {
    if (!reproductor || !reproductor->corriendo) return;
    // Either the game is drawn or the two bars are filled black. The player draws last, on top of
    // both.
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
    // Until the count passes 3, a script without an escape jump cannot be ended by key or button.
    const bool pasadoInicio = g_SupraInterfaz && g_SupraInterfaz->GetVueltaPrograma() > 3;
    if (e.tipo == EVT_TECLA_ABAJO && e.a == 19) {
        // pausado holds back Update, and the player is told as well so that it can pause what it
        // has under way.
        pausado = !pausado;
        reproductor->PausaEnCurso(pausado);
    } else if (e.tipo == EVT_TECLA_ABAJO && e.a == 27) {
        // A negative value means the script has no place to jump to, so escaping ends the briefing
        // with its event. Otherwise the player jumps and the briefing goes on.
        if (reproductor->saltoEscape < 0) {
            if (pasadoInicio) {
                reproductor->Escape();
                Termina(true);
            }
        } else {
            reproductor->Escape();
            // In development mode, Shift leaves at once without the closing event. The game's
            // drawing is turned on by hand because the rest of the script will not run.
            if (a && a->IsModoDesarrollo() && e.modificadores == MOD_SHIFT) {
                if (g_SupraInterfaz) g_SupraInterfaz->dibujoActivo = 1;
                Termina(false);
            }
        }
    } else if (e.tipo == EVT_DCHO_ABAJO) {
        // Follows the same two cases as the key, without the development shortcut.
        if (reproductor->saltoEscape >= 0) {
            reproductor->Escape();
        } else if (pasadoInicio) {
            reproductor->Escape();
            Termina(true);
        }
    }
}

void EstadoBriefing::NotificaEvento(const char* t) {
    if (reproductor) reproductor->NotificaMensaje(t);
}

void EstadoBriefing::RecibeValor(int32_t valor) {
    if (reproductor) reproductor->NotificaEvento(valor);
}
