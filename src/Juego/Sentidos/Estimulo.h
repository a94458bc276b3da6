// A stimulus: what a soldier's senses hand to its behaviour (a kind, the thing or place it is about
// and the data its kind needs), the tests that tell two stimuli apart or together, their distance
// from the perceiver, and the priority queue of pending stimuli.
#pragma once

#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <list>

class Bicho;
class StreamGrabacion;

// A heard noise as a stimulus carries it.
struct DatosEstimulo {
    int32_t primera = 0;
    int32_t codigo = 0;
    int32_t clase = 0;
    float radio2 = 0;
    int32_t duracion = 0;
    PosMundo pos;
    Bicho* fuente = nullptr;

    void Clear() { *this = DatosEstimulo(); }
};

// Two positions (class 4).
struct DatosDosPosiciones {
    PosMundo a, b;
};

// A snapshot: four controller words and the snapped position (class 6).
struct DatosInstantanea {
    int32_t palabras[4] = {};
    PosMundo pos;
};

class Estimulo {
public:
    Estimulo() = default;
    // Copies every field; the references are linked again to their targets.
    Estimulo(const Estimulo& o) { Copia(o); }
    Estimulo& operator=(const Estimulo& o) {
        if (this != &o) Copia(o);
        return *this;
    }

    // Empty: kind 0, every field zero, both references empty.
    void Clear();
    void ClearDatosA() { datosA = DatosDosPosiciones(); }
    void ClearDatosB() { datosB = DatosInstantanea(); }
    // The class of the kind from the table, and the data that class does not use dropped.
    void AplicaClase();
    Bicho* GetObjeto() const;
    void SetObjeto(Bicho* b);

    int32_t tipo = 0;
    int32_t clase = 0;
    uint32_t prioridadBicho = 0;
    Objetivo objetivo;
    PosMundo pos;
    DatosDosPosiciones datosA;
    DatosInstantanea datosB;
    DatosEstimulo ruido;
    RefSegura objeto;
    uint8_t superado = 0;
    int32_t dato = 0;
    uint8_t compartido = 0;

private:
    void Copia(const Estimulo& o);
};

// Same kind and the same thing, as the class of the first says.
bool MismoEstimulo(const Estimulo& a, const Estimulo& b);
// Equal kinds, b superseded, both in one non-zero group, or kinds 5 and 13 at the same place.
bool MismoGrupo(const Estimulo& a, const Estimulo& b);
// 1 when a goes first (same kind, b superseded, or b's kind of strictly lower priority), else 2.
int ComparaPrioridad(const Estimulo& a, const Estimulo& b);

constexpr float kDistanciaInfinita = 3.4028235e38f;
// Squared distances from the perceiver's viewpoint (its dummy's at a window); the largest float for
// another scenario or nothing to measure.
float DistanciaEstimulo(const Bicho* perceptor, const Estimulo& e);
float DistanciaBicho(const Bicho* perceptor, const Bicho* b);
float DistanciaPunto(const Bicho* perceptor, const PosMundo& p);

// The pending stimuli, front first, with a lock that refuses appends while it is held.
class ListaEstimulos {
public:
    using Nodo = std::list<Estimulo>::iterator;

    int32_t GetNumElementos() const { return int32_t(elementos.size()); }
    bool IsVacia() const { return elementos.empty(); }
    // The queue must not be empty.
    void GetActual(Estimulo& out) const { out = elementos.front(); }
    // False when empty, out untouched; else the front is copied out (when asked) and dropped.
    bool PopFront(Estimulo* out);
    // False while locked.
    bool Add(const Estimulo& e);
    Nodo InsertaAntes(Nodo n, const Estimulo& e) { return elementos.insert(n, e); }
    Nodo Remove(Nodo n) { return elementos.erase(n); }
    void Clear() {
        elementos.clear();
        bloqueo = 0;
    }
    Nodo Primero() { return elementos.begin(); }
    Nodo Fin() { return elementos.end(); }
    const std::list<Estimulo>& GetElementos() const { return elementos; }

    int32_t bloqueo = 0;

private:
    std::list<Estimulo> elementos;
};

// A stimulus entry of the saved senses: kind, class, priority word, target, position, the two
// positions, the snapshot, the noise, the object, and the three last fields. A named entity that
// is not in the world fails the load; so does a kind outside 0..51 or a class outside 0..7.
int SerializaEstimulo(int grabar, Estimulo& e, StreamGrabacion* s);
// A target: the entity (which must be found again on load) and its position, a handling point's
// two positions (the point itself is not kept: whoever set it sets it again), and the kind.
int SerializaObjetivo(int grabar, Objetivo& o, StreamGrabacion* s);
