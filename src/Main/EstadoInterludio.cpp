// State 14: the interlude.
#include "Main/EstadoInterludio.h"

#include "Pantalla/Briefing/EscenaInterludio.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/GestorAplicacion.h"

// Plays one scene over the game view and then asks for the state in vuelta. Init makes the scene,
// CargaInterludio loads it, and Update and Draw do nothing until it is loaded. The end of the
// scene and Escape both request the return state, while Desactiva stops the scene.
EstadoInterludio::EstadoInterludio() = default;
EstadoInterludio::~EstadoInterludio() = default;

int EstadoInterludio::Init() {
    Libera();
    escena = std::make_unique<EscenaInterludio>();
    vuelta = ESTADO_JUEGO;
    inicializado = true;
    return 0;
}

void EstadoInterludio::Libera() {
    if (escena) escena->Stop();
    escena.reset();
    inicializado = false;
}

int EstadoInterludio::CargaInterludio(const char* n, int32_t a, int32_t b) {
    nombre = n ? n : "";
    const int32_t par[2] = {a, b};
    if (!escena) return 1;
    return escena->Load(n, par, 0);
}

void EstadoInterludio::Update() {
    // The order of the tests matters: the scene advances only once loaded, and the return is
    // requested on the frame its Update gives true.
    if (escena && escena->cargada && escena->Update() && g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
}

void EstadoInterludio::Draw(GEAreaDibujo& area) {
    if (!escena || !escena->cargada) return;
    if (g_SupraInterfaz) g_SupraInterfaz->Draw(area);
    escena->Draw(area);
}

void EstadoInterludio::OnInput(const EventoInput& e) {
    if (IsAltEnter(e)) {
        if (g_GestorAplicacion) g_GestorAplicacion->AlternaPantallaCompleta();
        return;
    }
    if (e.tipo == EVT_TECLA_ABAJO && e.a == 27 && g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
}

void EstadoInterludio::Desactiva() {
    if (escena) escena->Stop();
}
