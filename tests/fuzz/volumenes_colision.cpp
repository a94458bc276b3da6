// Fuzz target: collision volumes loaded from a saved block: each one's class name through the
// shape registry, then its saved form, then placed and tested as the movement code would.
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    for (int vuelta = 0; vuelta < 4 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        VolColision* v = nullptr;
        if (RegistroFormas::SerializaClase(0, v, &r) == 0 && v && v->Serializa(0, &r) == 0) {
            const float pos[3] = {10, 20, 0}, p[2] = {12, 21}, o[2] = {0, 0}, d[2] = {40, 40};
            float t[2], out[3];
            VolColision::ContienePunto(p, v, pos, 0x12345678u);
            VolColision::IntersectaRayo(o, d, v, pos, 0x12345678u, t);
            VolColision::GetPuntoExtremo(v, d, out, nullptr, 1);
            VolColision::GetNormalContacto(v, p, out, nullptr, 1);
        }
        RegistroFormas::Destruye(v);
    }
    return 0;
}
