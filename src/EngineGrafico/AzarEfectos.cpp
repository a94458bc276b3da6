// The engine's cosmetic random numbers.
#include "EngineGrafico/AzarEfectos.h"

#include "utils/Aleatorio.h"

namespace {

Aleatorio& Generador() {
    static Aleatorio g;
    // An uninitialised generator is seeded here, before a caller can draw from it, reseed it or
    // save it.
    if (!g.IsInicializado()) g.SetSemillaNombre("EFECTOS");
    return g;
}

} // namespace

int32_t AzarEfectos() { return Generador().Next(); }

void SiembraAzarEfectos(const char* nombre) { Generador().SetSemillaNombre(nombre); }

int SerializaAzarEfectos(int grabar, StreamGrabacion* s) { return Generador().Serializa(grabar, s); }
