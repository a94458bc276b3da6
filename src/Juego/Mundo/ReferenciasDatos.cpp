// Text references of mission and map data.
#include "Juego/Mundo/ReferenciasDatos.h"

#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

int RefNombreBicho::Resolve() {
    if (!nombre[0]) return 0;
    // Without a world the pointer is cleared as well, so an old result does not survive a failed
    // lookup.
    bicho = g_Mundo ? g_Mundo->FindBicho(nombre) : nullptr;
    return bicho ? 0 : 1;
}

int PuntoEscenarioAPoligono(const NodoMsb* nodo, PoligonoSuelo** poligono) {
    // Cleared before the checks, so every failing return leaves null.
    if (poligono) *poligono = nullptr;
    if (!nodo || nodo->GetNumElementos() < 4) return 1;
    float p[3] = {};
    for (int32_t i = 0; i < 3; i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        p[i] = e ? e->GetFloat() : 0.0f;
    }
    char escenario[256] = {};
    if (const NodoMsb* e = nodo->GetElemento(3)) e->CopyCadena(escenario, sizeof escenario);
    const int32_t indice = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
    if (indice < 0) return 1;
    const Sector* sector = g_Mundo->GetSector(uint32_t(indice));
    // A known scenario with no floor under the point still returns 0; callers must test the
    // polygon separately.
    if (poligono && sector) *poligono = sector->FindPoligonoZ(p[0], p[1], p[2]);
    return 0;
}
