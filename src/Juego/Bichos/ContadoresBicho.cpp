// The attention counters of an entity.
#include "Juego/Bichos/ContadoresBicho.h"

#include "utils/Memoria.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// The first four characters of "ENCUESTA".
constexpr char kEtiqueta[4] = {'E', 'N', 'C', 'U'};

// One routine serves both directions: saving passes a copy of the tag to the stream, loading
// compares what came back with the constant.
bool SerializaEtiqueta(int grabar, StreamGrabacion* s) {
    char etiqueta[4];
    std::memcpy(etiqueta, kEtiqueta, sizeof etiqueta);
    s->Serializa(grabar, etiqueta, sizeof etiqueta);
    // Tested before the comparison because the buffer starts out holding the right characters: a
    // read that failed without filling it would otherwise pass as a good tag.
    if (s->HayError()) return false;
    if (!grabar && std::memcmp(etiqueta, kEtiqueta, sizeof etiqueta) != 0) {
        s->MarcaError("entity counters: tag is not ENCU");
        return false;
    }
    return true;
}

} // namespace

int ContadoresBicho::Init() {
    Clear();
    valido = 1;
    return 0;
}

void ContadoresBicho::Clear() {
    flags = 0;
    dueno = nullptr;
    contadorA = contadorB = contadorC = 0;
}

int ContadoresBicho::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaUint8(grabar, valido);
    if (s->HayError()) return 1;
    // Any value but 1 ends the record after this single byte, in both directions, and is
    // normalised to 0. That counts as success, and flags, owner and counters keep what they held.
    if (valido != 1) {
        valido = 0;
        return 0;
    }
    if (!SerializaEtiqueta(grabar, s)) return 1;
    s->SerializaUint32(grabar, flags);
    if (SerializaRefBicho(grabar, dueno, s) == 0) {
        s->SerializaInt32(grabar, contadorA);
        s->SerializaInt32(grabar, contadorB);
        s->SerializaInt32(grabar, contadorC);
    } else {
        valido = 0;
    }
    return SerializaEtiqueta(grabar, s) ? 0 : 1;
}

int SerializaContadoresBicho(int grabar, ContadoresBicho*& contadores, StreamGrabacion* s) {
    if (!s) return 1;
    // Stays 0 when loading, whatever is held, until the stream supplies the word.
    uint32_t presente = grabar && contadores ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    if (!grabar) {
        DestruyeObjeto(contadores);
        if (!presente) return 0;
        contadores = CreaObjeto<ContadoresBicho>();
        if (!contadores) return 1;
    }
    // Null is only possible here when saving without a record; the zero word already written is
    // then the whole output.
    return contadores ? contadores->Serializa(grabar, s) : 0;
}
