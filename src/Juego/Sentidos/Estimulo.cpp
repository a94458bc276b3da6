// The stimulus record, its tests and distances, the pending queue and the saved entry.
#include "Juego/Sentidos/Estimulo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/TablaEstimulos.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/StreamGrabacion.h"

namespace {

// The comparison is exact, polygon included, so positions that differ by the smallest fraction
// count as different.
bool MismaPos(const PosMundo& a, const PosMundo& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.poligono == b.poligono;
}

// The perceiver's viewpoint and its scenario: its dummy's at a window, else its own.
bool PuntoDeVista(const Bicho* p, float (&pos)[3], int32_t& escenario) {
    if (!p) return false;
    if (p->ventana && p->dummy) {
        pos[0] = p->dummy->pos[0], pos[1] = p->dummy->pos[1], pos[2] = p->dummy->pos[2];
        escenario = EscenarioDePoligono(p->dummy->poligono);
    } else {
        pos[0] = p->pos[0], pos[1] = p->pos[1], pos[2] = p->pos[2];
        // Without a polygon the scenario comes from the entity's own field; a negative one means
        // there is no viewpoint.
        escenario = p->poligono ? EscenarioDePoligono(p->poligono) : p->escenario;
    }
    return escenario >= 0;
}

// The result is the squared distance: offsets of 3, 4 and 0 give 25, not 5, so limits compared
// with it must be squared too. A missing perceiver or a different scenario gives
// kDistanciaInfinita.
float Distancia(const Bicho* perceptor, const float q[3], int32_t escenario) {
    float p[3];
    int32_t e = -1;
    if (!PuntoDeVista(perceptor, p, e) || escenario < 0 || e != escenario) return kDistanciaInfinita;
    const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
    return dx * dx + dy * dy + dz * dz;
}

float DistanciaPos(const Bicho* perceptor, const PosMundo& pm) {
    const float q[3] = {pm.x, pm.y, pm.z};
    return Distancia(perceptor, q, EscenarioDePoligono(pm.poligono));
}

// An entity by token that must be found again on load (an empty text for none).
int SerializaBichoExigido(int grabar, Bicho*& b, StreamGrabacion* s) {
    char nombre[32] = {};
    if (grabar && b) {
        const char* t = b->GetNombreToken();
        // At most 31 characters are taken, which leaves the closing zero of the buffer in place.
        for (int i = 0; i < 31 && t[i]; i++) nombre[i] = t[i];
    }
    if (SerializaCadena(grabar, nombre, sizeof nombre, s)) return 1;
    if (grabar) return 0;
    b = nullptr;
    if (!nombre[0]) return 0;
    // The lookup needs the world's entities to be there already, so they must be loaded before the
    // stimuli; without a world a named entity is an error.
    b = g_Mundo ? g_Mundo->FindBicho(nombre, 0) : nullptr;
    if (!b) {
        s->MarcaError("a saved stimulus names an entity that is not in the world");
        return 1;
    }
    return 0;
}

// The reference is saved as its entity's token; on load it is set again from the entity found, or
// to none for an empty text.
int SerializaRefExigida(int grabar, RefSegura& ref, StreamGrabacion* s) {
    Bicho* b = grabar ? GetObjetivo<Bicho>(ref) : nullptr;
    if (SerializaBichoExigido(grabar, b, s)) return 1;
    if (!grabar) RefSegura::Set(&ref, b);
    return 0;
}

} // namespace

int SerializaObjetivo(int grabar, Objetivo& o, StreamGrabacion* s) {
    if (SerializaRefExigida(grabar, o.bicho, s) || SerializaPosMundo(grabar, o.posicion, s)) return 1;
    if (SerializaPosMundo(grabar, o.posPunto, s) || SerializaPosMundo(grabar, o.posDueno, s)) return 1;
    s->SerializaUint8(grabar, o.tipo);
    // The point reference itself is not saved; its positions are, and DistanciaEstimulo measures
    // from posPunto.
    if (!grabar) RefSegura::Reset(&o.punto);
    return s->HayError() ? 1 : 0;
}

void Estimulo::Copia(const Estimulo& o) {
    tipo = o.tipo;
    clase = o.clase;
    prioridadBicho = o.prioridadBicho;
    objetivo = o.objetivo;
    pos = o.pos;
    datosA = o.datosA;
    datosB = o.datosB;
    ruido = o.ruido;
    RefSegura::Asigna(&objeto, &o.objeto);
    superado = o.superado;
    dato = o.dato;
    compartido = o.compartido;
}

void Estimulo::Clear() {
    tipo = clase = 0;
    prioridadBicho = 0;
    objetivo.Reset();
    pos = PosMundo();
    ClearDatosA();
    ClearDatosB();
    ruido.Clear();
    RefSegura::Reset(&objeto);
    superado = 0;
    dato = 0;
    compartido = 0;
}

Bicho* Estimulo::GetObjeto() const { return GetObjetivo<Bicho>(objeto); }
void Estimulo::SetObjeto(Bicho* b) { RefSegura::Set(&objeto, b); }

// Takes the class from the table row of tipo, so tipo must be set first, then clears data that the
// class does not use.
void Estimulo::AplicaClase() {
    clase = GetFilaEstimulo(tipo).clase;
    switch (clase) {
        case CLASE_BICHO:
            ruido.Clear();
            ClearDatosB();
            // These two kinds keep their second entity beside the target; the others of the class
            // drop it.
            if (tipo != EST_AVISO_NINO && tipo != EST_TELEFONO) RefSegura::Reset(&objeto);
            break;
        case CLASE_PUNTO:
            ruido.Clear();
            ClearDatosB();
            RefSegura::Reset(&objeto);
            break;
        // The object is kept because the distance of a heard shot is measured from it.
        case CLASE_RUIDO: ClearDatosB(); break;
        case CLASE_INSTANTANEA:
            objetivo.Reset();
            ruido.Clear();
            RefSegura::Reset(&objeto);
            break;
        default: break;
    }
}

// Two stimuli of one kind are the same when what identifies their class agrees; priority and flags
// are not compared.
bool MismoEstimulo(const Estimulo& a, const Estimulo& b) {
    if (a.tipo != b.tipo) return false;
    switch (a.clase) {
        case CLASE_NINGUNA: return true;
        case CLASE_BICHO: return a.objetivo.bicho.objetivo == b.objetivo.bicho.objetivo;
        case CLASE_PUNTO: return a.objetivo.punto.objetivo == b.objetivo.punto.objetivo;
        case CLASE_POSICION: return MismaPos(a.pos, b.pos);
        case CLASE_DOS_POSICIONES: return MismaPos(a.datosA.a, b.datosA.a) && MismaPos(a.datosA.b, b.datosA.b);
        case CLASE_RUIDO: return a.ruido.codigo == b.ruido.codigo && a.ruido.fuente == b.ruido.fuente;
        case CLASE_INSTANTANEA:
            // Only words 0 and 3 identify a snapshot, so its position may differ.
            return a.datosB.palabras[0] == b.datosB.palabras[0] && a.datosB.palabras[3] == b.datosB.palabras[3];
        case CLASE_DATO: return a.dato == b.dato;
        default: return false;
    }
}

// An overridden b matches anything. Group 0 means no group, so two kinds of group 0 do not match
// through it.
bool MismoGrupo(const Estimulo& a, const Estimulo& b) {
    if (a.tipo == b.tipo || b.superado) return true;
    const int32_t ga = GetFilaEstimulo(a.tipo).grupo, gb = GetFilaEstimulo(b.tipo).grupo;
    if (ga && gb) return ga == gb;
    // This pair matches in either order, but only at exactly the same position.
    const bool par = (a.tipo == EST_VISTO_RARUVU && b.tipo == EST_EVENTO_208) ||
                     (a.tipo == EST_EVENTO_208 && b.tipo == EST_VISTO_RARUVU);
    return par && MismaPos(a.pos, b.pos);
}

// With prioridad 5 for a and 3 for b the result is 1; with 3 and 5 it is 2, and a tie between
// different kinds also gives 2.
int ComparaPrioridad(const Estimulo& a, const Estimulo& b) {
    if (a.tipo == b.tipo || b.superado) return 1;
    return GetFilaEstimulo(b.tipo).prioridad < GetFilaEstimulo(a.tipo).prioridad ? 1 : 2;
}

float DistanciaBicho(const Bicho* perceptor, const Bicho* b) {
    if (!b) return kDistanciaInfinita;
    // An entity without a polygon counts as unreachable, while a perceiver without one falls back
    // to its scenario field.
    return Distancia(perceptor, b->pos, b->poligono ? EscenarioDePoligono(b->poligono) : -1);
}

float DistanciaPunto(const Bicho* perceptor, const PosMundo& p) { return DistanciaPos(perceptor, p); }

// The class is looked up from the kind, not read from the record, so it works even before
// AplicaClase has run.
float DistanciaEstimulo(const Bicho* perceptor, const Estimulo& e) {
    switch (GetFilaEstimulo(e.tipo).clase) {
        // Measures to the position stored in the stimulus, not to where the entity is now.
        case CLASE_BICHO: return DistanciaPos(perceptor, e.objetivo.posicion);
        case CLASE_PUNTO: return DistanciaPos(perceptor, e.objetivo.posPunto);
        case CLASE_POSICION: return DistanciaPos(perceptor, e.pos);
        case CLASE_RUIDO:
            // A shot is measured to its object's current position, and is infinitely far when the
            // object is gone.
            if (e.tipo == EST_OIDO_DISPARO) return DistanciaBicho(perceptor, e.GetObjeto());
            return DistanciaPos(perceptor, e.ruido.pos);
        case CLASE_INSTANTANEA: return DistanciaPos(perceptor, e.datosB.pos);
        // A bare datum has no place, so it counts as being right at the perceiver.
        case CLASE_DATO: return 0;
        default: return kDistanciaInfinita;
    }
}

// A null out discards the first stimulus; an empty queue leaves out untouched.
bool ListaEstimulos::PopFront(Estimulo* out) {
    if (elementos.empty()) return false;
    if (out) *out = elementos.front();
    elementos.pop_front();
    return true;
}

// The lock stops additions only; PopFront still empties the queue.
bool ListaEstimulos::Add(const Estimulo& e) {
    if (bloqueo) return false;
    elementos.push_back(e);
    return true;
}

// All the data is saved whatever the class, so the layout is the same for each stimulus and the
// order of the calls must not change.
int SerializaEstimulo(int grabar, Estimulo& e, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaInt32(grabar, e.tipo);
    s->SerializaInt32(grabar, e.clase);
    s->SerializaUint32(grabar, e.prioridadBicho);
    if (s->HayError()) return 1;
    // A loaded kind is checked before anything can use it as a table row.
    if (!grabar && (e.tipo < 0 || e.tipo >= kNumEstimulos || e.clase < 0 || e.clase > CLASE_DATO)) {
        s->MarcaError("saved stimulus of an unknown kind or class");
        return 1;
    }
    if (SerializaObjetivo(grabar, e.objetivo, s) || SerializaPosMundo(grabar, e.pos, s)) return 1;
    if (SerializaPosMundo(grabar, e.datosA.a, s) || SerializaPosMundo(grabar, e.datosA.b, s)) return 1;
    for (int32_t& p : e.datosB.palabras) s->SerializaInt32(grabar, p);
    if (SerializaPosMundo(grabar, e.datosB.pos, s)) return 1;
    s->SerializaInt32(grabar, e.ruido.primera);
    s->SerializaInt32(grabar, e.ruido.codigo);
    s->SerializaInt32(grabar, e.ruido.clase);
    s->SerializaFloat(grabar, e.ruido.radio2);
    s->SerializaInt32(grabar, e.ruido.duracion);
    if (SerializaPosMundo(grabar, e.ruido.pos, s) || SerializaBichoExigido(grabar, e.ruido.fuente, s)) return 1;
    if (SerializaRefExigida(grabar, e.objeto, s)) return 1;
    s->SerializaUint8(grabar, e.compartido);
    s->SerializaUint8(grabar, e.superado);
    s->SerializaInt32(grabar, e.dato);
    return s->HayError() ? 1 : 0;
}
