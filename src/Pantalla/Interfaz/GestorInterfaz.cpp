// Stand-in for the in-game interface manager: the element names the key configuration needs.
#include "Pantalla/Interfaz/GestorInterfaz.h"

#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Position 0 is no element.
const char* const kElementos[] = {
    "",
    "RIFLE",
    "RIFLE_ASOMADO",
    "CUCHILLO",
    "CUCHILLO_LANZABLE",
    "PONER_TRAJE_BUZO",
    "QUITAR_TRAJE_BUZO",
    "PONER_VESTIDORAVEVUR",
    "QUITAR_VESTIDORAVEVUR",
    "PISTOLA",
    "AGACHARSE",
    "OJO",
    "MAPA",
};
constexpr int32_t kNumElementos = int32_t(sizeof kElementos / sizeof kElementos[0]);

} // namespace

int32_t GestorInterfaz::GetNumeroElemento(const char* nombre) {
    if (!nombre) return 0;
    for (int32_t i = 1; i < kNumElementos; ++i)
        if (std::strcmp(kElementos[i], nombre) == 0) return i;
    return 0;
}

const char* GestorInterfaz::GetNombreElemento(int32_t numero) {
    return numero > 0 && numero < kNumElementos ? kElementos[numero] : "";
}

int GestorInterfaz::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t inicializado = 0;
    s->SerializaUint8(grabar, inicializado);
    if (s->HayError()) return 1;
    if (inicializado) {
        s->MarcaError("interface part: state not supported");
        return 1;
    }
    return 0;
}
