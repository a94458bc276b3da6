// Deferred requests: each run performs its stored call on the application manager.
#include "Main/PeticionAplicacion.h"

#include "Main/GestorAplicacion.h"
#include "Sonido/GestorEventosInput.h"

#include <cstdlib>
#include <cstring>

// Keeps what a request needs from the moment it is made until its Run hands it to one call on
// GestorAplicacion. Texts are copied to the heap and arrays into the object, so the caller's own
// may be gone by then. Plain game loads and saves also depend on the demo mode at the time they
// run, not at the time they were asked.
TextoPeticion::TextoPeticion(const char* texto) {
    if (!texto) return;
    size_t n = std::strlen(texto) + 1;
    // The size includes the terminating zero, so "abc" takes 4 bytes. If the allocation fails, Get
    // returns null just as for a null text, and only Ok tells the two apart.
    texto_ = static_cast<char*>(std::malloc(n));
    if (texto_)
        std::memcpy(texto_, texto, n);
    else
        ok_ = false;
}

TextoPeticion::~TextoPeticion() { std::free(texto_); }

PeticionReproduceDemo::PeticionReproduceDemo(const char* f, const char* c, const uint8_t o[5])
    : fichero(f), carpeta(c) {
    std::memcpy(opciones, o, sizeof opciones);
}

PeticionFinMisionDatos::PeticionFinMisionDatos(int32_t t, const char* tx, const int32_t v[9]) : tipo(t), texto(tx) {
    // Without values the nine entries keep the zeros of their initializer.
    if (v) std::memcpy(valores, v, sizeof valores);
}

void PeticionCargaMision::Run(GestorAplicacion& g) { g.CargaMision(directorio.Get(), nombre.Get(), false, previa); }

// The third argument marks the network load; there is no previa here, so the last one is fixed to
// false.
void PeticionCargaMisionRed::Run(GestorAplicacion& g) { g.CargaMision(directorio.Get(), nombre.Get(), true, false); }

void PeticionGrabaDemo::Run(GestorAplicacion& g) {
    g.GrabaDemo(directorio.Get(), nombre.Get(), fichero.Get(), a, b, pregunta);
}

void PeticionReproduceDemo::Run(GestorAplicacion& g) {
    g.ReproduceDemo(fichero.Get(), carpeta.Get(), opciones[0], opciones[1], opciones[2], opciones[3], opciones[4]);
}

void PeticionMensaje::Run(GestorAplicacion& g) { g.MuestraMensaje(script.Get(), vuelta, false); }

void PeticionTutorial::Run(GestorAplicacion& g) { g.EntraTutorial(script.Get()); }

void PeticionFinMision::Run(GestorAplicacion& g) { g.EntraEstado9(tipo, texto.Get()); }

void PeticionFinMisionDatos::Run(GestorAplicacion& g) { g.EntraEstado9Parametros(tipo, texto.Get(), valores); }

void PeticionCargaPartida::Run(GestorAplicacion& g) {
    // The demo mode decides what happens, so without the input manager the request is dropped.
    if (!g_GestorEventosInput) return;
    switch (g_GestorEventosInput->GetModoDemo()) {
        case GestorEventosInput::MODO_REPRODUCIENDO: return; // the recording holds the load
        case GestorEventosInput::MODO_GRABANDO: g.PideCargaRolling(); return;
        default: g.CargaPartida(fichero.Get(), cuentaCarga);
    }
}

void PeticionCargaPartidaRed::Run(GestorAplicacion& g) { g.CargaPartidaRed(); }

void PeticionGrabaPartida::Run(GestorAplicacion& g) {
    if (!g_GestorEventosInput) return;
    switch (g_GestorEventosInput->GetModoDemo()) {
        case GestorEventosInput::MODO_REPRODUCIENDO: return;
        // While recording, the rolling save replaces the quick save and fichero is not used.
        case GestorEventosInput::MODO_GRABANDO: g.PideGrabaRolling(); return;
        default: g.GrabaPartidaRapida(fichero.Get());
    }
}

void PeticionGrabaPartidaRed::Run(GestorAplicacion& g) { g.GrabaPartidaRed(); }

void PeticionCambiaEstado::Run(GestorAplicacion& g) { g.CambiaEstado(estado); }

void PeticionPausa::Run(GestorAplicacion& g) { g.EntraEstado13(); }

void PeticionInterludio::Run(GestorAplicacion& g) { g.EntraInterludio(nombre.Get(), a, b); }

void PeticionCalibracion::Run(GestorAplicacion& g) { g.IniciaCalibracion(sigue); }

void PeticionFinCalibracion::Run(GestorAplicacion& g) { g.LiberaMision(); }
