// Dramatic events: copying with their safe references and the saved block.
#include "Pantalla/SupraInterfaz/EventoDrama.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

// Both references go through RefSegura::Asigna instead of a plain member copy; the panel pointer
// is copied as it is and the shot by value. The copy constructor also runs this, on an event that
// already holds its defaults.
EventoDrama& EventoDrama::operator=(const EventoDrama& otro) {
    if (this == &otro) return *this;
    tipo = otro.tipo;
    id = otro.id;
    deBicho = otro.deBicho;
    RefSegura::Asigna(&bicho, &otro.bicho);
    RefSegura::Asigna(&objetivo, &otro.objetivo);
    elemento = otro.elemento;
    plano = otro.plano;
    return *this;
}

Bicho* EventoDrama::GetBicho() const { return static_cast<Bicho*>(static_cast<Referenciable*>(bicho.objetivo)); }

Bicho* EventoDrama::GetObjetivo() const { return static_cast<Bicho*>(static_cast<Referenciable*>(objetivo.objetivo)); }

void EventoDrama::SetBicho(Bicho* b) { RefSegura::Set(&bicho, b); }
void EventoDrama::SetObjetivo(Bicho* b) { RefSegura::Set(&objetivo, b); }

void EventoDrama::Limpia() {
    tipo = 0;
    id = -1;
    deBicho = 0;
    SetBicho(nullptr);
    SetObjetivo(nullptr);
    elemento = nullptr;
    plano = PlanoCamara{};
}

namespace {

// Written, or read and compared.
void SerializaInfo(int grabar, StreamGrabacion* s) {
    char marca[4] = {'I', 'N', 'F', 'O'};
    s->Serializa(grabar, marca, 4);
    // A mismatch means the reader is out of step with the block; marking the stream lets the error
    // checks in Serializa stop the load.
    if (!grabar && !s->HayError() && std::memcmp(marca, "INFO", 4) != 0)
        s->MarcaError("drama event: INFO mark not found");
}

} // namespace

int EventoDrama::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, tipo);
    s->SerializaInt32(grabar, id);
    s->SerializaUint8(grabar, deBicho);
    SerializaInfo(grabar, s);
    if (s->HayError()) return 1;
    // The byte read above picks the layout, so exactly one of the two branches is present in the
    // stream for an event.
    if (deBicho) {
        Bicho* b = GetBicho();
        Bicho* o = GetObjetivo();
        if (SerializaRefBicho(grabar, b, s) || SerializaRefBicho(grabar, o, s)) return 1;
        char nombre[40] = {};
        // At most 39 bytes are copied, so the last byte of the zeroed buffer still ends the name.
        if (grabar && elemento) std::memcpy(nombre, elemento->nombre, sizeof nombre - 1);
        s->Serializa(grabar, nombre, sizeof nombre);
        if (s->HayError()) return 1;
        if (!grabar) {
            // The bytes come from the stream, so the end is forced before the name is used for a
            // search.
            nombre[sizeof nombre - 1] = 0;
            SetBicho(b);
            SetObjetivo(o);
            // The panel is saved by name because its pointer means nothing in another session;
            // without an interface manager it loads as null.
            GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
            elemento = gi ? gi->FindElementoPorNombre(nombre) : nullptr;
        }
    } else {
        // Position and polygon travel together as a PosMundo, so a loaded one has to be copied
        // back into the shot below.
        PosMundo p{plano.pos[0], plano.pos[1], plano.pos[2], plano.poligono};
        if (SerializaPosMundo(grabar, p, s)) return 1;
        s->SerializaInt32(grabar, plano.escenario);
        s->SerializaUint32(grabar, plano.giro);
        s->SerializaUint32(grabar, plano.inclinacion);
        s->SerializaFloat(grabar, plano.zoom);
        if (!grabar) {
            plano.pos[0] = p.x, plano.pos[1] = p.y, plano.pos[2] = p.z;
            plano.poligono = p.poligono;
        }
    }
    SerializaInfo(grabar, s);
    return s->HayError() ? 1 : 0;
}
