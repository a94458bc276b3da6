// An entity's handling point (PUNTOMANEJO): how characters approach and use it, and the points,
// heights, headings and seats that its kind needs. The approach component reads it; this record
// only carries the data.
#pragma once

#include <cstdint>
#include <vector>

class NodoMsb;
class StreamGrabacion;

// The approach kinds, numbered as the saves keep them; 0 is none.
enum TipoAprox : uint32_t {
    APROX_NINGUNO = 0,
    APROX_SOLIDO_SIMPLE = 1,                            // a point round the target's solid body
    APROX_SOLIDO_SIMPLE_CON_ALTURA = 2,                 // "ALTURA_Z"
    APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA = 3,            // the default kind
    APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO = 4, // arrival heading = target heading + "ANGULO"
    APROX_SOLIDO_SIMPLE_FLOTANTE_AGUA = 5,
    APROX_A_PELO = 6,
    APROX_APROXIMACION = 7,
    APROX_ZODIAC = 8,                     // "PUNTOS" with "POS" and "ASIENTO"
    APROX_PRECONFIGURADO = 9,             // "PUNTOS" with "POS"; seat 0
    APROX_PRECONFIGURADO_HABITACULO = 10, // "PUNTOS" with "POS" and "ASIENTO"
    APROX_ASCENSOR = 11,                  // "POS_ABAJO" and "POS_ARRIBA"
    APROX_ESCONDITE = 12,                 // "DISTANCIA_RECALCULO"
    APROX_ESCALA_DESENROLLABLE = 13,
    APROX_GANCHO = 14,
    APROX_VENTANA = 15,
    APROX_ESCALA_AUTOMATICA = 16,
};
constexpr uint32_t kNumTiposAproximacion = 16;

// The kind of a name, compared exactly (letter case counts); 0 for an unknown name or none.
uint32_t GetTipoAproximacionNombre(const char* nombre);
// The name of a kind; null outside 1..16.
const char* GetNombreTipoAproximacion(uint32_t tipo);

struct PuntoAproximacion {
    float pos[3] = {};
    int32_t asiento = 0;
};

struct TipoAproximacion {
    uint8_t valido = 0;
    uint32_t tipo = APROX_NINGUNO;
    std::vector<PuntoAproximacion> puntos;
    uint32_t angulo = 0; // binary angle, 2^32 a turn
    float altura = 0;
    float distanciaRecalculo = 0;
    float distanciaRecalculo2 = 0; // its square
    float posAbajo[3] = {};
    float posArriba[3] = {};

    // "TIPO" (at most 50 characters, default "DESCONOCIDO") and the kind's data. 0 with the record
    // valid; 1 with it not valid on an unknown kind, a missing required key or an empty point list.
    int Load(const NodoMsb* nodo);
    // Clears the record and sets the named kind; 1 and not valid for an unknown name or none.
    int SetTipoPorNombre(const char* nombre);
    // Clears the record and sets kind 3: the access entities that windows and ladders create.
    void SetPorDefecto();
    // Kind, points, angle, height and both distances to zero; the valid byte and the two
    // positions stay.
    void Clear();
    void Release() { Free(); }
    void Free() {
        if (valido) FreePuntos();
        valido = 0;
    }
    void FreePuntos() { puntos.clear(); }
    void ClearValido() { valido = 0; }
    // The saved form: the valid byte, then when valid the kind, the point count, a presence word,
    // the points (x, y, z, seat) and the 40 bytes from the angle to the upper position. A load
    // clears the record first and fails on a count the stream cannot hold.
    int Serializa(int grabar, StreamGrabacion* s);
};
