// Stand-in for the senses until they are built: the vision base with its registered triangular
// vision, the smell sense and the hearing sense.
#pragma once

#include "Juego/Registros/ListasClases.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <vector>

class NodoMsb;

// What every sense keeps and saves until the senses are built: the switched-on byte.
class Sentido {
public:
    virtual ~Sentido() = default;
    virtual void Tick() {}
    void Enciende() { activo = 1; }
    void Apaga() { activo = 0; }
    virtual int Serializa(int grabar, StreamGrabacion* s) {
        s->SerializaUint8(grabar, activo);
        return s->HayError() ? 1 : 0;
    }

    uint8_t activo = 0;
};

class Bicho;
class PoligonoSuelo;
struct PuntoManejo;

// Where a vision looks from.
struct OrigenVista {
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
};

class Vista : public Sentido {
public:
    const OrigenVista& GetOrigen() const { return origen; }

    // The description's parameters; 0 on success.
    virtual int Load(NodoMsb*) {
        activo = 1;
        return 0;
    }
    virtual void Activa() {}

    // Filled by the senses once they are built.
    int32_t modo = 1;
    OrigenVista origen;
    // What the vision sees: entities, and handling points.
    std::vector<const Bicho*> vistos;
    std::vector<const PuntoManejo*> puntosVistos;
};

class Olfato : public Sentido {
public:
    float alcance = 0;
};

class Oido : public Sentido {};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Vista, Clase)
KSTV_CLASES_VISTA_TRIANGULAR(KSTV_X, KSTV_X)
#undef KSTV_X
