// Ladder and hook volumes: release, reset and saved form.
#include "Juego/Volumenes/Escala.h"

#include "Juego/Grabacion/SerializaCampos.h"

// Releases, clears and saves a ladder volume on top of the Esfera base. The entity is only pointed
// at: Libera and Reset forget it without destroying it, and Serializa resets first when reading.
void Escala::Libera() {
    entidad = nullptr;
    Esfera::Libera();
}

void Escala::Reset() {
    semiAnchura = tamano = 0;
    igualInvertida = extra = 0;
    entidad = nullptr;
    desplazamiento[0] = desplazamiento[1] = 0;
    Esfera::Reset();
}

int Escala::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Reset();
    // The base form answers true on success, whereas Serializa itself returns 0 for it.
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    s->SerializaFloat(grabar, semiAnchura);
    s->SerializaFloat(grabar, tamano);
    s->SerializaUint32(grabar, igualInvertida);
    s->SerializaUint32(grabar, extra);
    if (s->HayError() || SerializaRefBicho(grabar, entidad, s)) {
        Esfera::Libera();
        return 1;
    }
    s->SerializaFloat(grabar, desplazamiento[0]);
    s->SerializaFloat(grabar, desplazamiento[1]);
    if (s->HayError()) {
        Esfera::Libera();
        return 1;
    }
    return 0;
}
