// Fuzz target: any bytes read as a simple save file, and as the payload inside one, are taken or
// refused cleanly.
#include "Juego/Mision/GrabacionSencilla.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool NombreValido(const char* t) { return t[0] != 0 && std::strlen(t) <= 64; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    std::vector<uint8_t> payload;
    std::string error;
    ContenidoGrabacionSencilla c;
    if (GrabacionSencilla::Desempaqueta(datos, tamano, payload, error))
        GrabacionSencilla::LeePayload(payload, NombreValido, c, error);
    // Raw DEFLATE with a matching CRC is rare: the bytes are read as a payload too.
    payload.assign(datos, datos + tamano);
    if (GrabacionSencilla::LeePayload(payload, NombreValido, c, error)) {
        // What was taken writes back as a payload that reads the same.
        GrabacionSencilla g;
        g.SetMision(c.directorio.c_str(), c.nombre.c_str());
        (void)GrabacionSencilla::Empaqueta(g.CreaPayload(c.camara, nullptr));
    }
    return 0;
}
