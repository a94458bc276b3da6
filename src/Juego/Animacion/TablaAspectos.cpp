// Aspect names and ids.
#include "Juego/Animacion/TablaAspectos.h"

#include "utils/TextoSinCaso.h"

namespace {

// Row n is aspect id n.
const char* const TablaNombresAspecto[NUM_ASPECTOS] = {
    "Default",       "Quemado",      "Colgando",      "Nieve",      "Buzo",         "Seductor",
    "Oficinista",    "China",        "Preso",         "Marinero",   "NieveAli",     "Oficinistaale",
    "Metrallero",    "Fusilero",     "Francotirador", "Cabo",       "Oficial",      "Mecanico",
    "Sanitario",     "Almirante",    "OficialSS",     "ss",         "Coronel",      "Granadero",
    "MetralleroJ",   "FusileroJ",    "japofranco",    "CaboJ",      "OficialJ",     "Japoraso",
    "japoinfante",   "japomarinero", "japomecanico",  "japopiloto", "japovigia",    "canionero",
    "japocarcelero", "ignifugo",     "japocurrito",   "japocasco",  "MetralleroN",  "CaboHielo",
    "OficialN",      "FrancotHielo", "FusiHielo",     "Posado",     "ParedRota_LN", "ParedRota_LB",
    "ParedRota_PU",  "ParedRota_PD", "ParedRota_BM",
};

} // namespace

// The row index is the id, so "nieve" gives 3. An unknown name gives 0, the same as "Default", and
// callers cannot tell the two apart. Reordering rows changes the ids.
int32_t GetIdAspecto(const char* nombre) {
    for (int32_t i = 0; i < NUM_ASPECTOS; i++)
        if (IgualTextoSinCaso(TablaNombresAspecto[i], nombre)) return i;
    return 0;
}

const char* GetNombreAspecto(int32_t id) {
    // The unsigned comparison rejects negative ids as well: -1 becomes 4294967295, far above the
    // 51 rows. The result is never null, so it can be printed directly.
    return uint32_t(id) < uint32_t(NUM_ASPECTOS) ? TablaNombresAspecto[id] : "Aspecto Indefinido";
}
