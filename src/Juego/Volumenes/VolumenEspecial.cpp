// The saved form of a special volume.
#include "Juego/Volumenes/VolumenEspecial.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// The class name's field, as the registries save it; the shape is always the outline class.
constexpr int32_t kTamanoNombre = 256;
constexpr const char* kClaseForma = "Poligono";

} // namespace

// The same calls write and read, so their order is the format: flags 4 bytes, the two points 24,
// the angle 4, the distances 12 and the words 8, together the 52 of kBytesBloque. objetos, sector
// and lista do not go into the stream.
int VolumenEspecial::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaUint32(grabar, flags);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    for (float& v : posDueno) s->SerializaFloat(grabar, v);
    s->SerializaUint32(grabar, angulo);
    for (float& v : distancias) s->SerializaFloat(grabar, v);
    for (uint32_t& w : palabras) s->SerializaUint32(grabar, w);
    if (s->HayError()) return 1;
    if (!grabar)
        for (float v : pos)
            if (!std::isfinite(v)) return s->MarcaError("special volume position not finite"), 1;
    if (SerializaRefSector(grabar, poligono, s) || SerializaRefSector(grabar, poligonoDueno, s)) return 1;
    char nombre[kTamanoNombre] = {};
    // The buffer starts zeroed and one byte is held back, so the name keeps its terminator and the
    // field's tail is written as zeros.
    if (grabar) std::strncpy(nombre, kClaseForma, sizeof nombre - 1);
    if (SerializaCadena(grabar, nombre, kTamanoNombre, s)) return 1;
    if (!grabar && std::strcmp(nombre, kClaseForma) != 0)
        return s->MarcaError("special volume shape is not an outline"), 1;
    return forma.Serializa(grabar, s);
}
