// A patrol route: a named list of steps with its kind of ending, read from a route description
// (ping-pong routes unfolded into loops), the advance of a cursor over it and its two-way save.
#pragma once

#include "Juego/Mision/ListaNombrada.h"
#include "Juego/Rutas/PasoRuta.h"

#include <cstdint>
#include <vector>

class NodoMsb;
class StreamGrabacion;

enum : int32_t {
    RUTA_PINGPONG = 0,
    RUTA_LOOP = 1,
    RUTA_JUMP = 2,
    RUTA_EXIT = 3,
    RUTA_STOPPED = 4,
    RUTA_TOTAL_STOPPED = 5,
};

// What an advance did.
enum : int32_t {
    AVANCE_MOVIDO = 0,
    AVANCE_SALTO_AL_INICIO = 1,
    AVANCE_FIN_EXIT = 2,
    AVANCE_PARADO = 3,
    AVANCE_ITERACIONES_COMPLETAS = 4,
};

// The part of a cursor a route moves: the step, the direction (+1 or -1) and the loops done.
struct PosicionRuta {
    int32_t paso = -1;
    int32_t sentido = 1;
    int32_t iteraciones = 0;
};

class Ruta : public EntradaListaNombrada {
public:
    Ruta() = default;
    ~Ruta() override { Libera(); }
    Ruta(const Ruta&) = delete;
    Ruta& operator=(const Ruta&) = delete;

    const char* GetNombre() const override { return nombre; }
    // Reads a route description; 0 on success, 1 with no steps left on failure.
    int Load(const NodoMsb* nodo);
    // Frees every step and the step array.
    void Libera();
    // Moves the position one step and handles the route's end; an AVANCE_ code.
    int AvanzaCursor(PosicionRuta& pos) const;
    // The holder of the position's step resolved for its direction; null outside the steps.
    RefPaso* GetPaso(const PosicionRuta& pos);
    // Whether at least one step has a kind other than 0.
    bool TienePasoMarcado() const;
    // The route's two-way save; loading clears the route first. 0 on success; on failure the
    // route is left without steps and not valid.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t valida = 0;
    std::vector<RefPaso> pasos;
    int32_t tipo = RUTA_PINGPONG;
    int32_t numPasos = 0;
    float velocidad = 0;
    char nombre[32] = {};
    uint8_t nombreEsCodigo = 0;
    int32_t codigoNombre = 0;
    int32_t iteraciones = 0;
    char rutaAlFinal[32] = {};

private:
    // Frees the steps and clears every field.
    void Limpia();
    void Despliega(const NodoMsb* escalas);
};
