// What the mission's saved blocks share.
#include "Juego/Mision/GrabacionMision.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace grabacion_mision {

// When saving, the count is written without a range check; the limits apply to loading. For
// example, 1000 records of 20 bytes are accepted only if at least 20000 bytes remain in the
// stream.
bool Cuenta(int grabar, StreamGrabacion* s, int32_t& n, int32_t bytesCada, int32_t maximo) {
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return false;
    if (grabar) return true;
    // The product is taken in 64 bits, so a huge count cannot wrap round and pass the test.
    if (n < 0 || n > maximo || int64_t(n) * bytesCada > s->GetRestante()) {
        Falla(s, "saved mission count out of range");
        return false;
    }
    return true;
}

bool Cuenta(int grabar, StreamGrabacion* s, uint32_t& n, int32_t bytesCada, int32_t maximo) {
    // A saved value above the int32 range arrives here as negative and is refused by the signed
    // version.
    int32_t v = int32_t(n);
    if (!Cuenta(grabar, s, v, bytesCada, maximo)) return false;
    n = uint32_t(v);
    return true;
}

int SerializaTexto(int grabar, std::string& texto, bool& hay, StreamGrabacion* s) {
    hay = Presencia(grabar, hay, s);
    if (s->HayError()) return 1;
    if (!hay) {
        if (!grabar) texto.clear();
        return 0;
    }
    // The terminator is counted: "abc" is saved with length 4, and an empty text with length 1.
    int32_t largo = int32_t(texto.size()) + 1;
    if (!Cuenta(grabar, s, largo, 1, kMaxTexto)) return 1;
    if (grabar) {
        s->Serializa(1, texto.data(), largo - 1);
        uint8_t cero = 0;
        s->SerializaUint8(1, cero);
        return s->HayError() ? 1 : 0;
    }
    if (largo < 1) return Falla(s, "saved mission text without its terminator");
    std::vector<char> b(size_t(largo), 0);
    s->Serializa(0, b.data(), largo);
    if (s->HayError()) return 1;
    // The text ends at the first zero byte, or at the full length if there is none.
    texto.assign(b.data(), strnlen(b.data(), size_t(largo)));
    return 0;
}

int SerializaTexto(int grabar, std::string& texto, StreamGrabacion* s) {
    bool hay = true;
    return SerializaTexto(grabar, texto, hay, s);
}

void Relleno(int grabar, int32_t n, StreamGrabacion* s) {
    uint8_t cero[8] = {};
    while (n > 0) {
        // Goes in pieces of at most 8 bytes, so 19 bytes are handled as 8, 8 and 3.
        const int32_t k = n < 8 ? n : 8;
        s->Serializa(grabar, cero, k);
        if (!grabar) std::fill(cero, cero + 8, uint8_t(0));
        n -= k;
    }
}

} // namespace grabacion_mision
