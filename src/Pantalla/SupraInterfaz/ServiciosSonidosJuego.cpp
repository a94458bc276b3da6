// The world sounds' services during a mission.
#include "Pantalla/SupraInterfaz/ServiciosSonidosJuego.h"

#include "EngineGrafico/GEEscena.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/ServiciosInput.h"

// The viewers' manager is the sign: LoadMision creates it and CierraMision drops it, so the answer
// turns true before the viewers themselves have been read.
bool ServiciosSonidosJuego::IsVisoresIniciados() const { return supra_.GetGestorVisores() != nullptr; }

int32_t ServiciosSonidosJuego::GetEscenarioVisorPrincipal() const {
    const GestorVisores* v = supra_.GetGestorVisores();
    return v ? v->GetEscenarioVisorPrincipal() : -1;
}

// Looks at one direct link, from escenario up to the scene that linked it; a scenario reached
// through a third one gives false. Both scenarios must exist and have a scene.
bool ServiciosSonidosJuego::IsEscenaDentroDe(int32_t escenario, int32_t contenedor) const {
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(escenario) : nullptr;
    const Escenario* c = g_Mundo ? g_Mundo->GetEscenario(contenedor) : nullptr;
    if (!e || !c || !e->escena || !c->escena) return false;
    // The scene that linked it, while it still holds it.
    GEEscena* dentro = e->escena->escenaEnlazadora;
    return dentro && dentro == c->escena.get() && dentro->IsEscenaEnlazada(e->escena->id);
}

bool ServiciosSonidosJuego::IsMensajeEnPantalla() const { return GetServiciosMision().IsEstadoMensaje(); }

bool ServiciosSonidosJuego::IsModoDesarrollo() const {
    const ServiciosInput* s = GetServiciosInput();
    return s && s->IsModoDesarrollo();
}

bool ServiciosSonidosJuego::IsReproduciendo() const {
    return g_GestorEventosInput && g_GestorEventosInput->GetModoDemo() == GestorEventosInput::MODO_REPRODUCIENDO;
}

int32_t ServiciosSonidosJuego::GetNumEscenarios() const { return g_Mundo ? g_Mundo->GetNumEscenarios() : 0; }

// A null name and a missing world both give -1, the same answer GetEscenarioVisorPrincipal uses
// for no scenario.
int32_t ServiciosSonidosJuego::FindEscenario(const char* nombre) const {
    return g_Mundo && nombre ? g_Mundo->FindIndiceEscenario(nombre) : -1;
}

const char* ServiciosSonidosJuego::GetMusicaEscenario(int32_t escenario) const {
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(escenario) : nullptr;
    // The text belongs to the scenario, so the pointer is good while the world lives; an unknown
    // scenario gives an empty text, not null.
    return e ? e->musica : "";
}

const int32_t* ServiciosSonidosJuego::GetEscenariosResonantes(int32_t escenario, int32_t& n) const {
    // The buffer is refilled on every call, and the pointer returned last time must no longer be
    // used. With no resonant scenarios n is 0 and the result is null.
    resonantes_.clear();
    if (const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(escenario) : nullptr)
        for (const EscenarioResonante& r : e->resonantes) resonantes_.push_back(r.escenario);
    n = int32_t(resonantes_.size());
    return resonantes_.empty() ? nullptr : resonantes_.data();
}

PoligonoSuelo* ServiciosSonidosJuego::GetPoligonoCentro(int32_t escenario, float centro[3]) const {
    return Escenario::PoligonoCentral(escenario, centro);
}

bool ServiciosSonidosJuego::IsCalibrando() const { return IsCalibracionSonido(); }
