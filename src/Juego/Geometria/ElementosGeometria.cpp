// The saved block of the dynamic lights that the map geometry keeps by name.
#include "Juego/Geometria/ElementosGeometria.h"

#include "Juego/Grabacion/SerializaCampos.h"

#include <cstring>

namespace {

int SerializaCargadoYNombre(int grabar, std::string& nombre, StreamGrabacion* s) {
    uint8_t cargado = 1;
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    if (!grabar && !cargado) {
        s->MarcaError("saved object not loaded");
        return 1;
    }
    char n[32] = {};
    if (grabar) std::memcpy(n, nombre.c_str(), nombre.size() < 31 ? nombre.size() : 31);
    if (SerializaNombre(grabar, n, s)) return 1;
    if (!grabar) nombre = n;
    return 0;
}

} // namespace

int LuzDinamica::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    return SerializaCargadoYNombre(grabar, nombre_, s);
}
