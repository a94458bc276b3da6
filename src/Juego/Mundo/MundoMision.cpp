// Stand-in for the world's mission reading and tick until the mission reader is built: it reads
// nothing, so the world has no scenarios.
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/TextoSinCaso.h"

int Mundo::LoadMision(const NodoMsb*, const NodoMsb*, const char*) { return 0; }

void Mundo::PostCarga() {}

void Mundo::Actualiza() {}

int32_t Mundo::FindEscenario(const char* nombre) const {
    if (!nombre) return -1;
    for (size_t i = 0; i < escenarios.size(); ++i)
        if (escenarios[i] && IgualTextoSinCaso(escenarios[i]->nombre, nombre)) return int32_t(i);
    return -1;
}
