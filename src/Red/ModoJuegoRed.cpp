// The network mode record.
#include "Red/ModoJuegoRed.h"

#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Red/SesionRed.h"

// Keeps the switches of network play and, for each squad character, the id of the player who
// controls it, and answers from them who may give orders. Without an active network game the local
// player counts as player 0 and as his own host, so callers need no separate case for local play.
ModoJuegoRed* g_ModoJuegoRed = nullptr;

int ModoJuegoRed::Init() {
    Inicializado = false;
    RedActiva = false;
    ControlPorPersonaje = false;
    BandoLocal = -1;
    ResaltaAliados = false;
    for (int32_t& c : Controladores) c = -1;
    Versus = false;
    Inicializado = true;
    // The order dispatcher packs orders for the turns while a network game runs.
    DespachadorOrdenes::s_EnRed = [] { return g_ModoJuegoRed && g_ModoJuegoRed->RedActiva; };
    return 0;
}

void ModoJuegoRed::Clear() {
    RedActiva = false;
    ControlPorPersonaje = false;
    ResaltaAliados = false;
    Versus = false;
}

bool ModoJuegoRed::PuedoControlar(const char* nombre) const {
    return PuedoControlarIndice(GetIndicePersonajeRed(nombre));
}

bool ModoJuegoRed::PuedoControlarIndice(int32_t i) const {
    // Without per-character control the answer is yes, and so it is for an index outside the
    // squad, such as the -1 of an unknown name.
    if (!ControlPorPersonaje || i < 0 || i >= kNumPersonajesRed) return true;
    return Controladores[i] == (RedActiva ? GetJugadorLocal() : 0);
}

int32_t ModoJuegoRed::SetControlador(const char* nombre, int32_t idJugador) {
    int32_t i = GetIndicePersonajeRed(nombre);
    if (i >= 0) Controladores[i] = idJugador;
    return i;
}

int32_t ModoJuegoRed::GetControlador(const char* nombre) const {
    int32_t i = GetIndicePersonajeRed(nombre);
    return i < 0 ? -1 : Controladores[i];
}

int32_t ModoJuegoRed::GetJugadorLocal() const {
    if (!RedActiva) return 0;
    return g_SesionRed ? g_SesionRed->GetIdJugadorLocal() : 0;
}

bool ModoJuegoRed::SoyServidor() const { return !RedActiva || (g_SesionRed && g_SesionRed->IsServidor()); }
