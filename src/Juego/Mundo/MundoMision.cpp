// Stand-in for the world's mission reading and tick until the mission reader is built: it reads
// nothing, so the world has no scenarios.
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"

int Mundo::LoadMision(const NodoMsb*, const NodoMsb*, const char*) { return 0; }

void Mundo::PostCarga() {}

void Mundo::Actualiza() {}

int32_t Mundo::GetNumEscenarios() const { return gestorEscenarios ? gestorEscenarios->GetNumEscenarios() : 0; }

Escenario* Mundo::GetEscenario(int32_t i) const {
    return gestorEscenarios ? gestorEscenarios->GetEscenario(i) : nullptr;
}
