// Route steps: the fifteen kinds a patrol route is made of, their reading from a route's ESCALAS
// list, their two-way save, and the holder a route keeps each step in.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class StreamGrabacion;

enum : int32_t {
    PR_NINGUNO = 0,
    PR_IR_A_PUNTO = 1,
    PR_AGACHARSE = 2,
    PR_LEVANTARSE = 3,
    PR_ENCORVARSE = 4,
    PR_ARRODILLARSE = 5,
    PR_ESPERAR = 6,
    PR_ENCARARSE = 7,
    PR_IR_A_TRANSFER = 8,
    PR_BUCEAR = 9,
    PR_EMERGER = 10,
    PR_LANZAR_TRIGGER = 11,
    PR_ENLAZAR_CON_RUTA = 12,
    PR_POSE_COSTUMBRISTA = 13,
    PR_POSE_REPETIDA = 14,
    PR_NUM_TIPOS = 15,
};

// How a character walks to a point or a transfer.
enum : int32_t { MODO_ANDANDO = 0, MODO_CORRIENDO = 1, MODO_AGACHADO = 2, MODO_ENCORVADO = 3 };

// The first four characters of a text, the first in the highest byte; missing ones count as 0.
int32_t CodigoTextoRuta(const char* texto);

struct RefPaso;

class PasoRuta {
public:
    explicit PasoRuta(int32_t t = PR_NINGUNO) : tipo(t) {}
    virtual ~PasoRuta() = default;
    PasoRuta(const PasoRuta&) = delete;
    PasoRuta& operator=(const PasoRuta&) = delete;

    // Reads the step of an ESCALAS element into the holder (kind 0 when no step was made). Reversed
    // reading swaps the ends of a transfer. 0 when the node and its keyword exist, else 1; the
    // holder's valid byte is the negation of the result.
    static int Load(RefPaso& ref, const NodoMsb* nodo, float velDefecto, bool invertido);
    // A fresh step of the kind for a load (the plain class for the kinds without data); null for a
    // kind out of range.
    static PasoRuta* Crea(int32_t tipo);

    // The kind as int32, then the class's fields. Loading fails when the saved kind is not this
    // step's. 0 on success.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    int32_t tipo;
};

class PasoIrAPunto : public PasoRuta {
public:
    PasoIrAPunto() : PasoRuta(PR_IR_A_PUNTO) {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t modo = MODO_ANDANDO;
    PosMundo pos;
    int32_t escenario = -1;
    float velocidad = 0;
};

class PasoEsperar : public PasoRuta {
public:
    PasoEsperar() : PasoRuta(PR_ESPERAR) {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t tiempo = 0;
};

class PasoEncararse : public PasoRuta {
public:
    PasoEncararse() : PasoRuta(PR_ENCARARSE) {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint32_t angulo = 0;
};

class PasoIrATransfer : public PasoRuta {
public:
    PasoIrATransfer() : PasoRuta(PR_IR_A_TRANSFER) {}
    // The entities are not saved: they are looked up again by name.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // The transfer entity for a direction of travel (+1 the first end, any other the second),
    // looked up by name or through the other end's partner when not known yet.
    void Resuelve(int32_t sentido);

    int32_t modo = MODO_ANDANDO;
    float velocidad = 0;
    Bicho* actual = nullptr;
    Bicho* ida = nullptr;
    Bicho* vuelta = nullptr;
    char nombreIda[32] = {};
    char nombreVuelta[32] = {};
};

class PasoLanzarTrigger : public PasoRuta {
public:
    PasoLanzarTrigger() : PasoRuta(PR_LANZAR_TRIGGER) {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t codigo = 0;
};

class PasoEnlazarRuta : public PasoRuta {
public:
    PasoEnlazarRuta() : PasoRuta(PR_ENLAZAR_CON_RUTA) {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    char ruta[32] = {};
};

struct PoseCostumbrista {
    PosMundo pos;
    uint32_t angulo = 0;
    int32_t animacion1 = -1;
    int32_t animacion2 = -1;
    float porcentajeAnim2 = 0;
};

class PasoPoseCostumbrista : public PasoRuta {
public:
    PasoPoseCostumbrista() : PasoRuta(PR_POSE_COSTUMBRISTA) { poses.reserve(8); }
    // The pose count is checked against what the stream holds before anything is made.
    int Serializa(int grabar, StreamGrabacion* s) override;

    PosMundo pos;
    std::vector<PoseCostumbrista> poses;
};

class PasoPoseRepetida : public PasoRuta {
public:
    PasoPoseRepetida() : PasoRuta(PR_POSE_REPETIDA) {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t animacion = -1;
    int32_t repeticiones = 0;
};

// A route's hold on one step: the owned step and whether it was read.
struct RefPaso {
    PasoRuta* paso = nullptr;
    uint8_t valido = 0;

    int32_t GetTipo() const { return paso ? paso->tipo : PR_NINGUNO; }
    // Deletes the step and clears the holder.
    void Libera();
    // A transfer step resolves its entity for the direction; the holder itself is returned.
    RefPaso* Resuelve(int32_t sentido);
    // The step's kind, a presence word and, when present, the step's own save. A saved kind above
    // the last ends the holder empty with success. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);
};
