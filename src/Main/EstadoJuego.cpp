// The two states in which a mission runs.
#include "Main/EstadoJuego.h"

#include "Desarrollo/TeclasDesarrollo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorMusica.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/EstadoJuegoRed.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Red/PartidaRed.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GestorRaton.h"
#include "Sonido/MapeadorInput.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/Opciones.h"
#include "utils/Servicio.h"

// Drives a running mission, alone or over the network, by feeding frames and input to the shared
// g_SupraInterfaz. Each Update copies the held keys to the mapper, advances the game and then
// settles the mouse capture; each input event goes through PasaEvento, first to the mouse pass and
// then to the key pass. Activa and Desactiva are a pair joined by sonidosPausados, and the load
// notifications set the flags that the next Activa acts on. The network state keeps this order but
// lets an active PartidaRed run turns in place of the plain game step.
void PausaSonidosMundo() {
    if (GestorSndFis* s = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr) s->PausaTodo();
}

// Resumes without checking who paused, so a caller that must not wake the sounds keeps its own
// flag, as EstadoJuego does with sonidosPausados.
void ReanudaSonidosMundo() {
    if (GestorSndFis* s = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr) s->ReanudaTodo();
}

namespace {

EventoInput MovimientoEn(int32_t x, int32_t y) {
    EventoInput e;
    e.tipo = EVT_RATON_MOVIDO;
    e.a = x;
    e.b = y;
    return e;
}

} // namespace

// Compares what the game screen wants with what GestorRaton holds and changes the capture on a
// difference, which is why it can run every frame. It comes after the game step so that it sees
// the focoDrama that step left behind.
void ActualizaRatonRelativo() {
    SupraInterfaz* s = g_SupraInterfaz;
    GestorRaton* raton = g_GestorRaton;
    if (!s || !raton || !g_GestorAplicacion) return;
    if (s->focoDrama) {
        // A non-zero rectFoco asks for a visible pointer confined to rectFocoDrama; zero asks for
        // pure relative movement.
        const bool recortado = s->rectFoco != 0;
        // A capture of the wrong kind is released here and taken again just below in the same
        // frame, so switching between clipped and relative needs no frame in between.
        if (raton->IsCapturado() && raton->IsConClip() != recortado) raton->Libera();
        if (!raton->IsCapturado()) {
            int32_t x = 0, y = 0;
            raton->GetPosicionFija(x, y);
            raton->Captura(x, y);
            if (recortado) {
                const GERectangulo& r = s->rectFocoDrama;
                raton->SetRectClip(RectClip{r.x, r.y, r.ancho, r.alto});
                // The clip can move the pointer, so its position is read again after SetRectClip
                // and announced as a mouse move; otherwise the windows would go on using the old
                // place.
                raton->GetPosicion(x, y);
                g_GestorAplicacion->OnEventoInput(MovimientoEn(x, y));
            } else {
                raton->SetPosicion(s->posRaton[0], s->posRaton[1]);
            }
        }
        // With a clip the pointer reports ordinary positions, so movimientoRaton is left
        // untouched.
        if (!recortado) {
            const MovimientoRaton m = raton->GetMovimiento();
            s->movimientoRaton[0] = m.dx;
            s->movimientoRaton[1] = m.dy;
        }
    } else if (raton->IsCapturado()) {
        // Leaving a clipped capture announces a last position, read before Libera ends the
        // capture. A relative capture just ends without a move event.
        if (raton->IsConClip()) {
            int32_t x = 0, y = 0;
            raton->GetPosicionCaptura(x, y);
            g_GestorAplicacion->OnEventoInput(MovimientoEn(x, y));
        }
        raton->Libera();
    }
}

int EstadoJuego::Init() {
    Libera();
    inicializado = true;
    sonidosPausados = false;
    restauraVisores = false;
    return 0;
}

// Overwrites the mapper's sets with those of the input manager, so a key released since the last
// frame stops counting as held. It must run before the game step that asks for held actions. A set
// that is null leaves the mapper's former one in place.
void EstadoJuego::RefrescaMapeador() {
    MapeadorInput* m = Servicio(g_GestorAplicacion).GetMapeador();
    if (!m || !g_GestorEventosInput) return;
    if (const ConjuntoFlags* t = g_GestorEventosInput->GetTeclado()) m->GetTeclado().Copia(*t);
    if (const ConjuntoFlags* b = g_GestorEventosInput->GetBotonesRaton()) m->GetBotonesRaton().Copia(*b);
}

void EstadoJuego::Update() {
    if (!g_SupraInterfaz) return;
    RefrescaMapeador();
    g_SupraInterfaz->Update(1);
    ActualizaRatonRelativo();
}

void EstadoJuego::Draw(GEAreaDibujo& area) {
    if (g_SupraInterfaz) g_SupraInterfaz->Draw(area);
}

// Needs a g_SupraInterfaz, which OnInput checks before calling. The mouse pass gets the raw event;
// its answer then decides which form the key pass gets.
void EstadoJuego::PasaEvento(const EventoInput& evento, bool pausadoRed) {
    MapeadorInput* m = Servicio(g_GestorAplicacion).GetMapeador();
    EventoInput mapeado;
    bool traducido = m && m->TraduceMensaje(evento, mapeado);
    bool consumido = false;
    // A left double click the mapper translated reaches the game once, as the mapped action.
    if (!pausadoRed && !(traducido && evento.tipo == EVT_IZQ_DOBLE)) consumido = g_SupraInterfaz->OnEventoRaton(evento);
    // While paused by the network, IR_A_MENU is the one action let through. The test can use m
    // directly because traducido is true only when there is a mapper.
    if (pausadoRed) {
        if (traducido && m->IsAccionEnEvento(FindAccionInput("IR_A_MENU"), mapeado))
            g_SupraInterfaz->OnEventoTecla(mapeado);
        return;
    }
    // The mapped action goes on only if the mouse pass did not take the event. A click bound to an
    // action but used by a window therefore arrives raw and does not fire the action as well.
    g_SupraInterfaz->OnEventoTecla(traducido && !consumido ? mapeado : evento);
    // The keys the screen's windows left: the access code and the developer switches.
    if (evento.tipo == EVT_TECLA_ABAJO || evento.tipo == EVT_TECLA_ARRIBA || evento.tipo == EVT_CARACTER)
        TeclasDesarrollo::Update(evento, g_SupraInterfaz);
}

void EstadoJuego::OnInput(const EventoInput& evento) {
    if (!g_SupraInterfaz) return;
    PasaEvento(evento, false);
}

GestorVentanas* EstadoJuego::GetArbol() const {
    return g_SupraInterfaz ? g_SupraInterfaz->GetGestorVentanas() : nullptr;
}

void EstadoJuego::Activa() {
    if (!g_SupraInterfaz) return;
    // The menu states set their own resolution, so the game's is set again before the viewers and
    // the hover are brought up to date.
    CambiaModoVideo(Servicio(g_Opciones).GetAnchoPantalla(), g_Opciones->GetAltoPantalla());
    // Raised by a mission load and cleared here, so the viewers are restored once per load and not
    // on every return from a menu.
    if (restauraVisores) {
        g_SupraInterfaz->RestauraVisores();
        restauraVisores = false;
    }
    // The pointer may have moved while another state was shown, so the window under it is worked
    // out afresh.
    if (GestorVentanas* g = g_SupraInterfaz->GetGestorVentanas()) g->ActualizaHover();
    if (g_SupraInterfaz->musica) g_SupraInterfaz->musica->UpdateCambio(g_Opciones && g_Opciones->musicaJuego);
    // The world's sounds paused on leaving sound again.
    if (sonidosPausados) ReanudaSonidosMundo();
    // Cleared in both cases, so a later Activa without a Desactiva before it resumes nothing.
    sonidosPausados = false;
    // Relative movement has no pointer of its own.
    if (g_SupraInterfaz->focoDrama) Servicio(g_GestorAplicacion).ShowCursor(false);
    // Music a briefing stopped follows the main viewer's scenario again.
    if (g_SupraInterfaz->musica) g_SupraInterfaz->musica->Reset();
}

void EstadoJuego::Desactiva() {
    if (!g_SupraInterfaz) return;
    // The capture must not outlive this state, since the next one needs a free pointer and
    // ActualizaRatonRelativo no longer runs to release it.
    if (g_GestorRaton && g_GestorRaton->IsCapturado()) g_GestorRaton->Libera();
    // No key stays held for the mapper across the switch.
    if (MapeadorInput* m = Servicio(g_GestorAplicacion).GetMapeador()) {
        m->GetTeclado().Limpia();
        m->GetBotonesRaton().Limpia();
    }
    PausaSonidosMundo();
    sonidosPausados = true;
    // Undoes the hiding that Activa does for the same focoDrama condition.
    if (g_SupraInterfaz->focoDrama) Servicio(g_GestorAplicacion).ShowCursor(true);
    // Whichever window holds the mouse gives it up, so a drag cut short by the switch is not still
    // going on at the return.
    if (GestorVentanas* g = g_SupraInterfaz->GetGestorVentanas()) g->ReleaseCaptura(g->capturada);
}

// The pause mark belonged to the world left before the load, so it is dropped rather than applied
// to the new one.
void EstadoJuego::OnMisionCargada() {
    sonidosPausados = false;
    restauraVisores = true;
}

// Unlike a mission load, a loaded game does not ask for the viewers to be restored.
void EstadoJuego::OnPartidaCargada() { sonidosPausados = false; }

int32_t EstadoJuego::GetCursor() { return g_SupraInterfaz ? g_SupraInterfaz->GetCursor() : 0; }

// Init is not virtual, so it has to be called on an EstadoJuegoRed for the runner to be cleared.
// With partida null, GetPartida falls back to the application's runner.
int EstadoJuegoRed::Init() {
    partida = nullptr;
    return EstadoJuego::Init();
}

PartidaRed* EstadoJuegoRed::GetPartida() {
    if (partida) return partida;
    return g_GestorAplicacion ? g_GestorAplicacion->GetPartidaRed() : nullptr;
}

void EstadoJuegoRed::Update() {
    if (!g_SupraInterfaz) return;
    RefrescaMapeador();
    // The network runner ticks the world in turns whose orders are complete; without a running
    // turn engine the game advances every frame.
    PartidaRed* p = GetPartida();
    if (p && p->IsTurnosActivos())
        p->RunTurno();
    else
        g_SupraInterfaz->Update(1);
    ActualizaRatonRelativo();
}

void EstadoJuegoRed::Draw(GEAreaDibujo& area) {
    EstadoJuego::Draw(area);
    if (PartidaRed* p = GetPartida()) p->DrawEstado(area);
}

void EstadoJuegoRed::OnInput(const EventoInput& evento) {
    if (!g_SupraInterfaz) return;
    // An open chat line takes the keyboard.
    if (PartidaRed* p = GetPartida(); p && p->OnTeclaChat(evento)) return;
    PasaEvento(evento, false);
}

void EstadoJuegoRed::Desactiva() {
    if (!g_SupraInterfaz) return;
    if (g_GestorRaton && g_GestorRaton->IsCapturado()) g_GestorRaton->Libera();
    if (MapeadorInput* m = Servicio(g_GestorAplicacion).GetMapeador()) {
        m->GetTeclado().Limpia();
        m->GetBotonesRaton().Limpia();
    }
    PausaSonidosMundo();
    sonidosPausados = true;
}

void EstadoJuegoRed::Activa() {
    EstadoJuego::Activa();
    // Comes after the base has brought the game screen back, so the first turn starts on a state
    // that is fully entered.
    IniciaPartidaPendiente(GetPartida());
}

void EstadoJuegoRed::OnMisionCargada() {
    EstadoJuego::OnMisionCargada();
    if (PartidaRed* p = GetPartida()) p->Termina();
}

// A restart sets the same flags as a load but does not call Termina, so the runner is kept.
void EstadoJuegoRed::OnMisionReiniciada() {
    sonidosPausados = false;
    restauraVisores = true;
}

void EstadoJuegoRed::OnPartidaCargada() {
    sonidosPausados = false;
    // A game started from the network quick save starts the engine anew; the load the runner
    // makes at a turn keeps it, waiting for the host's go.
    PartidaRed* p = GetPartida();
    if (p && !p->CargandoPartida) p->Termina();
}

// Accepts null, so callers can pass the result of GetPartida as it comes. While CargandoPartida is
// up nothing happens and MisionPorIniciar stays set, leaving the start to a later call.
void IniciaPartidaPendiente(PartidaRed* p) {
    if (p && p->MisionPorIniciar && !p->CargandoPartida) p->IniciaMision();
}
