// The base of the mission-specific logic.
#include "Juego/Mision/LogicaMision.h"

#include "Juego/Mision/LogicasMision.h"

#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <iterator>
#include <new>

namespace {
// Turns a mission type's text into a number, builds the logic object for that number and saves the
// state common to the logics. A text's position here is its type, and Crea's cases use the same
// numbers, so both must change together: "SB_NOCTURNA" stands at 10 and case 10 builds
// LogicaMisionSBNocturna.
const char* const kTiposLogica[] = {"NINGUNA", "BU", "CZ",          "HL", "IS",  "KW",   "PA",    "PT",
                                    "RY",      "SB", "SB_NOCTURNA", "SH", "ECL", "TU02", "VERSUS"};
} // namespace

int32_t LogicaMision::GetTipoLogica(const char* nombre) {
    for (int32_t i = 0; i < int32_t(std::size(kTiposLogica)); i++)
        if (nombre && nombre[0] && IgualTextoSinCaso(nombre, kTiposLogica[i])) return i;
    return -1;
}

// The -1 of an unknown text falls to the default and builds the base. Null when memory runs out;
// otherwise the caller owns the object.
LogicaMision* LogicaMision::Crea(int32_t tipo) {
    switch (tipo) {
        case 1: return new (std::nothrow) LogicaMisionBU;
        case 2: return new (std::nothrow) LogicaMisionCZ;
        case 3: return new (std::nothrow) LogicaMisionHL;
        case 4: return new (std::nothrow) LogicaMisionIS;
        case 5: return new (std::nothrow) LogicaMisionKW;
        case 6: return new (std::nothrow) LogicaMisionPA;
        case 7: return new (std::nothrow) LogicaMisionPT;
        case 8: return new (std::nothrow) LogicaMisionRY;
        case 9: return new (std::nothrow) LogicaMisionSB;
        case 10: return new (std::nothrow) LogicaMisionSBNocturna;
        case 11: return new (std::nothrow) LogicaMisionSH;
        case 12: return new (std::nothrow) LogicaMisionECL;
        case 13: return new (std::nothrow) LogicaMisionTU02;
        case 14: return new (std::nothrow) LogicaMisionVERSUS;
        default: return new (std::nothrow) LogicaMision;
    }
}

int LogicaMision::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t a = cargada;
    s->SerializaUint8(grabar, a);
    if (s->HayError()) return 1;
    // A zero first byte ends the record: neither the second byte nor the class's own state
    // follows.
    if (!a) {
        if (!grabar) cargada = 0;
        return 0;
    }
    uint8_t b = cargada;
    s->SerializaUint8(grabar, b);
    if (!grabar) cargada = b;
    if (s->HayError()) return 1;
    if (!b) return 0;
    // Reached only with both bytes set, so SerializaPropio can count on a loaded logic.
    return SerializaPropio(grabar, s);
}
