// Stand-in for the in-game interface manager: the element names the key configuration needs.
#include "Pantalla/Interfaz/GestorInterfaz.h"

#include "Juego/Bichos/TablasBicho.h"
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

int32_t GestorInterfaz::GetIndiceArmaDeTipo(uint32_t tipo) {
    // The sniper rifle takes slot 2 and the ordinary rifle slot 3.
    static constexpr uint32_t kArmas[] = {TPB_PISTOLA, TPB_RIFLE_FRANCO, TPB_RIFLE,   TPB_METRALLETA,
                                          TPB_ARPON,   TPB_LANZALLAMAS,  TPB_BAZOOKA, TPB_TIRACHINAS};
    for (int32_t i = 0; i < 8; i++)
        if (kArmas[i] == tipo) return i + 1;
    return 0;
}
