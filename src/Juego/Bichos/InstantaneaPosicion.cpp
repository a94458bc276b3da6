// Position snapshots.
#include "Juego/Bichos/InstantaneaPosicion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"

#include <cstring>

void InstantaneaPosicion::Reset() {
    datos[0] = 0;
    clave = 0;
    posicion.poligono = nullptr;
    nueva = 0;
    valida = 0;
    ultimoContador = 0;
}

// The state record is the first four words of the entity's type data: an identity, two data
// words and an unsigned change counter.
uint32_t InstantaneaPosicion::Update(const Bicho* b) {
    if (!b || !b->datosTipo) return ultimoContador;
    uint32_t r[4];
    std::memcpy(r, b->datosTipo->palabras, sizeof r);
    if (clave != 0 && r[0] != clave) return clave;
    if (valida) {
        if (!(r[3] > datos[3])) return r[3];
    } else if (!(r[3] > ultimoContador || r[3] == 0)) {
        return ultimoContador;
    }
    posicion.pos[0] = b->pos[0], posicion.pos[1] = b->pos[1], posicion.pos[2] = b->pos[2];
    posicion.poligono = b->poligono;
    std::memcpy(datos, r, sizeof datos);
    nueva = 1;
    valida = 1;
    ultimoContador = r[3];
    return r[3];
}

void InstantaneaPosicion::Get(uint32_t datosOut[4], PosicionInstantanea& posOut) {
    std::memcpy(datosOut, datos, sizeof datos);
    posOut = posicion;
    nueva = 0;
}
