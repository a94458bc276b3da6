// State 12: the tutorial.
#include "Main/EstadoTutorial.h"

#include "Main/EstadoJuego.h"

#include "Juego/Sonidos/GestorMusica.h"
#include "Pantalla/Briefing/BriefingMision.h"
#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/MapeadorInput.h"
#include "utils/Opciones.h"

// Runs a tutorial whose script takes turns with the player. CargaScript loads the script and then
// the briefing it names; on each frame Update reads the script's control flag and either plays the
// briefing or passes the real input to the game screen and ticks it. Init has to come before
// CargaScript, which fails without the two objects. A finished script, or one that is not loaded,
// makes Update ask for the game state.
EstadoTutorial::EstadoTutorial() = default;
EstadoTutorial::~EstadoTutorial() = default;

int EstadoTutorial::Init() {
    Libera();
    script = std::make_unique<BriefingMision>();
    reproductor = std::make_unique<ReproductorBriefing>();
    // The window is looked up at each call, not when Init runs, so the player gets null while
    // there is no main window.
    ReproductorBriefing::s_DispositivoVideo = []() -> GEDispositivoVideo* {
        return g_VentanaPrincipal ? &g_VentanaPrincipal->GetDispositivo() : nullptr;
    };
    juegoActivo = false;
    inicializado = true;
    return 0;
}

void EstadoTutorial::Libera() {
    if (reproductor) reproductor->Stop();
    reproductor.reset();
    script.reset();
    inicializado = false;
}

int EstadoTutorial::CargaScript(const char* nombre) {
    nombreScript = nombre ? nombre : "";
    // The order matters: the script has to be loaded before it can name the briefing for the
    // player. A null name, or a call before Init, returns 1.
    if (!script || !nombre || script->Load(nombre) != 0) return 1;
    return reproductor ? reproductor->Load(script->GetNombreBriefing()) : 1;
}

void EstadoTutorial::Activa() {
    if (g_Opciones) CambiaModoVideo(g_Opciones->GetAnchoPantalla(), g_Opciones->GetAltoPantalla());
    if (g_SupraInterfaz) {
        if (GestorMusica* m = g_SupraInterfaz->musica.get()) {
            m->UpdateCambio(g_Opciones && g_Opciones->musicaJuego);
            m->Reset();
        }
        g_SupraInterfaz->SetTerminalVisible(false);
        if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(false);
    }
    // Each activation starts in the scripted phase, which matches the terminal and cursor hidden
    // above; Update shows both again when the script hands over control.
    juegoActivo = false;
}

void EstadoTutorial::Desactiva() {
    if (script) script->Stop();
    if (g_SupraInterfaz) {
        if (MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr) {
            m->GetTeclado().Limpia();
            m->GetBotonesRaton().Limpia();
        }
        g_SupraInterfaz->SetTerminalVisible(true);
        if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
    }
}

void EstadoTutorial::Update() {
    if (!script || !reproductor) return;
    // An in-mission briefing that could not be read leaves the tutorial for the game.
    if (!script->cargado) {
        if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(ESTADO_JUEGO);
        return;
    }
    const bool antes = juegoActivo;
    juegoActivo = script->control;
    // The terminal and the cursor follow the phase once per switch, not every frame.
    if (juegoActivo != antes) {
        if (g_SupraInterfaz) g_SupraInterfaz->SetTerminalVisible(juegoActivo);
        if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(juegoActivo);
    }
    // In the scripted phase the game ticks only if the briefing is running and sets juegoCorre. In
    // the play phase it ticks on each frame, after the script.
    if (!juegoActivo) {
        script->Update();
        if (reproductor->corriendo) {
            reproductor->Update();
            if (reproductor->juegoCorre && g_SupraInterfaz) g_SupraInterfaz->Update(1);
        }
    } else if (g_SupraInterfaz) {
        MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr;
        if (m && g_GestorEventosInput) {
            // The key and button states are copied before the tick, so the mapper holds this
            // frame's input when the game runs.
            if (const ConjuntoFlags* t = g_GestorEventosInput->GetTeclado()) m->GetTeclado().Copia(*t);
            if (const ConjuntoFlags* b = g_GestorEventosInput->GetBotonesRaton()) m->GetBotonesRaton().Copia(*b);
        }
        script->Update();
        g_SupraInterfaz->Update(1);
        ActualizaRatonRelativo();
        reproductor->ActualizaEnCurso();
    }
    if (script->terminado && g_GestorAplicacion) g_GestorAplicacion->PideEstado(ESTADO_JUEGO);
}

void EstadoTutorial::Draw(GEAreaDibujo& area) {
    if (!script || !reproductor) return;
    if (!juegoActivo) {
        if (reproductor->corriendo) {
            // The game goes down first, so the briefing is painted over it.
            if (reproductor->dibujaJuego && g_SupraInterfaz) g_SupraInterfaz->Draw(area);
            reproductor->Draw(area);
        }
    } else if (g_SupraInterfaz) {
        g_SupraInterfaz->Draw(area);
    }
    script->Draw(area);
    area.DrawTextoSistema(0, 0, 0xffff, 0, "Tutorial");
}

void EstadoTutorial::OnInput(const EventoInput& e) {
    if (IsAltEnter(e)) {
        if (g_GestorAplicacion) g_GestorAplicacion->AlternaPantallaCompleta();
        return;
    }
    if (!juegoActivo || !g_SupraInterfaz) return;
    MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr;
    EventoInput mapeado;
    bool traducido = m && m->TraduceMensaje(e, mapeado);
    // The mouse handler sees the raw event first. The key handler gets the translated event only
    // if a translation exists and the mouse handler did not consume the event; otherwise it gets
    // the raw one.
    bool consumido = g_SupraInterfaz->OnEventoRaton(e);
    g_SupraInterfaz->OnEventoTecla(traducido && !consumido ? mapeado : e);
}

void EstadoTutorial::NotificaEvento(const char* t) {
    if (reproductor) reproductor->NotificaMensaje(t);
}

void EstadoTutorial::RecibeValor(int32_t valor) {
    if (script) script->OnEvento(valor);
}

int32_t EstadoTutorial::GetCursor() { return g_SupraInterfaz ? g_SupraInterfaz->GetCursor() : 0; }
