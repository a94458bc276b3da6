// A notice: the fixed-size record by which a patrol tells one of its soldiers what to do or what
// happened. Every construction form starts from the defaults, then sets the type and its fields.
#pragma once

#include "Juego/Bichos/Objetivo.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;

constexpr int32_t kTamanoDatosExtraAviso = 32;

// A target with a type and a number, as the patrol keeps its pending notices.
struct RegistroAviso {
    int32_t tipo = 0;
    Objetivo objetivo;
    int32_t numero = 0;
};

class Aviso {
public:
    Aviso() { Clear(); }
    explicit Aviso(int32_t t) { Clear(), tipo = t; }

    // The defaults; type 0.
    void Clear();
    void AvisoPos(int32_t tipo, const PosMundo& pos);
    void AvisoBicho(int32_t tipo, Bicho* b);
    void AvisoValor(int32_t tipo, uint32_t valor);
    void AvisoPosDatos(int32_t tipo, const PosMundo& pos, uint32_t valor, uint32_t dato2, uint8_t marca,
                       int32_t parametro);
    void AvisoPosDatos2(int32_t tipo, const PosMundo& pos, uint32_t dato2, uint8_t marca, int32_t parametro);
    void AvisoBichoDatos(int32_t tipo, Bicho* b, uint32_t dato2, uint8_t marca, int32_t parametro);
    // Full copies of the target: both references, the three positions and its kind.
    void AvisoObjetivoDatos(int32_t tipo, const Objetivo& o, uint32_t dato2, uint8_t marca, int32_t parametro);
    void AvisoObjetivo(int32_t tipo, const Objetivo& o);
    void AvisoRegistro(const RegistroAviso& r);
    void AvisoEntero(int32_t tipo, int32_t numero);
    void AvisoDato(int32_t tipo, int32_t numero);
    void AvisoDato3(int32_t tipo, int32_t numero);
    void AvisoDatosExtra(int32_t tipo, const uint8_t (&datos)[kTamanoDatosExtraAviso]);

    int32_t tipo = 0;
    uint32_t valor = 0;
    int32_t dato = 0;
    int32_t parametro = -1;
    PosMundo posicion;
    uint32_t dato2 = 0;
    uint8_t marca = 0;
    Bicho* bicho = nullptr;
    Objetivo objetivo;
    uint8_t datosExtra[kTamanoDatosExtraAviso] = {};
    int32_t dato3 = 0;
};
