// Scenario records in saved games.
#include "Juego/Mundo/RegistroEscenario.h"

#include "utils/StreamGrabacion.h"

#include <cstring>

void RegistroEscenario::Limpia() { std::memset(datos, 0, sizeof datos); }

int RegistroEscenario::Serializa(int grabar, StreamGrabacion& stream) {
    // An absent record loads only its presence byte, so without this the other 107 bytes would
    // keep their old values.
    if (!grabar) Limpia();
    stream.SerializaUint8(grabar, datos[0]);
    if (datos[0] != 0) stream.Serializa(grabar, datos, kTamano);
    return 0;
}
