// The logical posture states' names and window test.
#include "Juego/Bichos/NombresEstadoLogico.h"

#include "utils/NodoMsb.h"

#include <cstring>

namespace {

// Turns posture names into numbers and back. A name's place in this table is its number, so
// reordering the rows would change what each name maps to and which numbers the window test
// accepts. A key read from a node goes through the same exact-match lookup as a direct call.
const char* const kNombres[kNumEstadosLogicos] = {"NORMAL",           "ARRODILLADO",        "TUMBADO",
                                                  "VENTANA_ABAJO",    "VENTANA_LATERAL",    "AGACHADO",
                                                  "PARAPETADO_ABAJO", "PARAPETADO_LATERAL", "PARAPETADO_DE_PIE",
                                                  "MEDIA_ALTURA",     "VIGILANDO_VENTANA",  "BUSCANDO_EN_VENTANA"};

} // namespace

int32_t GetEstadoLogico(const char* nombre) {
    if (!nombre) return -1;
    for (int32_t i = kNumEstadosLogicos - 1; i >= 0; i--)
        if (std::strcmp(kNombres[i], nombre) == 0) return i;
    return -1;
}

const char* GetNombreEstadoLogico(int32_t estado) {
    return estado >= 0 && estado < kNumEstadosLogicos ? kNombres[estado] : "INVALIDO";
}

bool IsEstadoVentana(int32_t estado) { return estado == 3 || estado == 4 || estado == 10 || estado == 11; }

int LeeEstadoLogico(const NodoMsb* nodo, int32_t& estado, bool directo) {
    const NodoMsb* n = nodo && !directo ? nodo->FindTag("ESTADO_LOGICO") : nodo;
    if (!n) return 0;
    // 33 bytes leave room for the longest name in the table, 19 characters plus the terminator.
    char nombre[33] = {};
    n->CopyCadena(nombre, sizeof nombre);
    estado = GetEstadoLogico(nombre);
    return estado == -1 ? 1 : 0;
}
