// Partition, door-outline and extruded-line volumes: reset and saved forms.
#include "Juego/Volumenes/LinExtru.h"
#include "Juego/Volumenes/Mampara.h"
#include "Juego/Volumenes/Puertas.h"

void Mampara::Reset() {
    for (uint8_t& b : datos) b = 0;
    Esfera::Reset();
}

// Loading starts from a full Reset, so a partition saved without its own block comes back with
// zeroed data. The block itself travels as raw bytes, kTamanoDatos of them, with no meaning given
// to them here.
int Mampara::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Reset();
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    s->Serializa(grabar, datos, kTamanoDatos);
    if (s->HayError()) {
        // Frees the volume so that a half-read block is not kept; a failed save ends the same way.
        Esfera::Libera();
        return 1;
    }
    return 0;
}

void Puertas::Reset() {
    for (int i = 0; i < 3; i++) p1[i] = p2[i] = 0;
    alturaPuerta = 0;
    doble = ocultarInvertido = 0;
    for (uint32_t& r : reservado) r = 0;
    Esfera::Reset();
}

// The order is p1, p2, alturaPuerta, the two flags as full 32-bit words, then the reserved words,
// which are kept as they were read.
int Puertas::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Reset();
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    for (float& v : p1) s->SerializaFloat(grabar, v);
    for (float& v : p2) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, alturaPuerta);
    s->SerializaUint32(grabar, doble);
    s->SerializaUint32(grabar, ocultarInvertido);
    for (uint32_t& r : reservado) s->SerializaUint32(grabar, r);
    if (s->HayError()) {
        Esfera::Libera();
        return 1;
    }
    return 0;
}

void LinExtru::Reset() {
    flagLinea = 0;
    extension[0] = extension[1] = 0;
    alturaLinea = desplazVertical = desplazTransversal = 0;
    angulo = 0;
    Esfera::Reset();
}

// Reset has to come first, since it would wipe the values stored below. The height goes into both
// alturaLinea and altura, and setting propio is what makes Serializa write the line's own block.
void LinExtru::Set(uint8_t flagsLinea, float ext1, float ext2, float alto, float dz, float dt, uint32_t ang) {
    Reset();
    flagLinea = flagsLinea;
    extension[0] = ext1;
    extension[1] = ext2;
    alturaLinea = alto;
    desplazVertical = dz;
    desplazTransversal = dt;
    angulo = ang;
    altura = alto;
    propio = 1;
}

int LinExtru::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Reset();
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    // The filler brings the one-byte flag up to four bytes; its content is dropped on load.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, flagLinea);
    s->Serializa(grabar, relleno, 3);
    s->SerializaFloat(grabar, extension[0]);
    s->SerializaFloat(grabar, extension[1]);
    s->SerializaFloat(grabar, alturaLinea);
    s->SerializaFloat(grabar, desplazVertical);
    s->SerializaFloat(grabar, desplazTransversal);
    s->SerializaUint32(grabar, angulo);
    if (s->HayError()) {
        Esfera::Libera();
        return 1;
    }
    return 0;
}
