// The world sounds' services during a mission.
#include "Pantalla/SupraInterfaz/ServiciosSonidosJuego.h"

#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/GestorEventosInput.h"

bool ServiciosSonidosJuego::IsVisoresIniciados() const { return supra_.GetGestorVisores() != nullptr; }

int32_t ServiciosSonidosJuego::GetEscenarioVisorPrincipal() const {
    const GestorVisores* v = supra_.GetGestorVisores();
    return v ? v->GetEscenarioVisorPrincipal() : -1;
}

bool ServiciosSonidosJuego::IsReproduciendo() const {
    return g_GestorEventosInput && g_GestorEventosInput->GetModoDemo() == GestorEventosInput::MODO_REPRODUCIENDO;
}

int32_t ServiciosSonidosJuego::GetNumEscenarios() const { return g_Mundo ? g_Mundo->GetNumEscenarios() : 0; }

int32_t ServiciosSonidosJuego::FindEscenario(const char* nombre) const {
    return g_Mundo && nombre ? g_Mundo->FindIndiceEscenario(nombre) : -1;
}

const char* ServiciosSonidosJuego::GetMusicaEscenario(int32_t escenario) const {
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(escenario) : nullptr;
    return e ? e->musica : "";
}
