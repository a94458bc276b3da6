// The passenger manager of carrying entities.
#include "Juego/Vehiculos/PosicionPasajeros.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

// Holds the records of who is boarding and leaving together with their carrier, and saves them as
// one block; the activo byte, set by a load from a node or read from a save, decides whether more
// follows it.
int PosicionPasajeros::Load(const NodoMsb* nodo) {
    Reset();
    if (!nodo) return 1;
    activo = 1;
    return 0;
}

// Leaves activo and dueno as they were, so code that needs either cleared does it itself.
void PosicionPasajeros::Reset() {
    entrando.clear();
    saliendo.clear();
    estado[0] = estado[1] = estado[2] = 0;
}

int PosicionPasajeros::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Reset();
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) {
        activo = 0;
        return 1;
    }
    if (!activo) return 0;
    bool ok = SerializaRefBicho(grabar, dueno, s) == 0;
    ok = ok && SerializaPasajerosEntrando(grabar, entrando, s) == 0;
    ok = ok && SerializaPasajerosSaliendo(grabar, saliendo, s) == 0;
    if (ok) {
        for (uint8_t& e : estado) s->SerializaUint8(grabar, e);
        ok = !s->HayError();
    }
    if (!ok) {
        Reset();
        activo = 0;
        return 1;
    }
    return 0;
}
