// The molotov member: the interface bit and the saved block.
#include "Juego/AccionesUsuario/AULanzarMolotov.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

// Raises the molotov bit in the interface words while the character holds one and the state is not
// kEstadoLanzando, and carries state, counter and target point through saves. Init and the start
// of a load both put those three back to zero.
int AULanzarMolotov::Init(NodoMsb* definicion) {
    estado = contador = 0;
    posObjetivo = PosMundo{};
    return AccionUsuario::Init(definicion);
}

void AULanzarMolotov::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // The bit is OR-ed in so that the other bits of the shared word survive.
    if (bicho && estado != kEstadoLanzando && bicho->HasContenidoTipo(TPB_MOLOTOV))
        e.SetPalabra(kPalabraBits, e.GetPalabra(kPalabraBits) | kBitMolotov);
}

int AULanzarMolotov::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        estado = contador = 0;
        posObjetivo = PosMundo{};
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // Everything is read into locals first, so the members change only after the whole block has
    // passed its checks.
    int32_t e = estado, n = contador;
    PosMundo pos = posObjetivo;
    s->SerializaInt32(grabar, e);
    s->SerializaInt32(grabar, n);
    const int fallo = SerializaPosMundo(grabar, pos, s);
    if (fallo || s->HayError() || (e != 0 && e != kEstadoLanzando) || n < 0) {
        if (!grabar) {
            Release();
            estado = contador = 0;
            posObjetivo = PosMundo{};
        }
        return 1;
    }
    if (grabar) return 0;
    estado = e;
    contador = n;
    posObjetivo = pos;
    return 0;
}
