// The base of the mission-specific logic.
#include "Juego/Mision/LogicaMision.h"

#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <iterator>
#include <new>

namespace {
const char* const kTiposLogica[] = {"NINGUNA", "BU", "CZ",          "HL", "IS",  "KW",   "PA",    "PT",
                                    "RY",      "SB", "SB_NOCTURNA", "SH", "ECL", "TU02", "VERSUS"};
} // namespace

int32_t LogicaMision::GetTipoLogica(const char* nombre) {
    for (int32_t i = 0; i < int32_t(std::size(kTiposLogica)); i++)
        if (nombre && nombre[0] && IgualTextoSinCaso(nombre, kTiposLogica[i])) return i;
    return -1;
}

LogicaMision* LogicaMision::Crea(int32_t) { return new (std::nothrow) LogicaMision; }

int LogicaMision::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t a = cargada;
    s->SerializaUint8(grabar, a);
    if (s->HayError()) return 1;
    if (!a) {
        if (!grabar) cargada = 0;
        return 0;
    }
    uint8_t b = cargada;
    s->SerializaUint8(grabar, b);
    if (!grabar) cargada = b;
    if (s->HayError()) return 1;
    if (!b) return 0;
    return SerializaPropio(grabar, s);
}
