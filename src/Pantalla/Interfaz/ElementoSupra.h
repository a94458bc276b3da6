// The mission's own interface buttons (INTERFAZ / SUPRAINTERFAZ / ELEMENTOS): shown and hidden on
// mission events, locked until a mission datum holds, a countdown, or arming an interface action.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class NodoMsb;
class StreamGrabacion;

struct ElementoSupra {
    // What the saved part keeps before the position: five words, four bytes, three words.
    static constexpr int32_t kBytesGuardados = 36;
    // What a saved record takes: its bytes, the position's three floats and its polygon's two words.
    static constexpr int32_t kBytesRegistro = kBytesGuardados + 20;
    static constexpr int32_t kIdContador = 164;
    static constexpr int32_t kIdRadioParacaidas = 153;

    int32_t idElemento = 0;
    uint32_t eventoInicio = 0, eventoLanza = 0, eventoFin = 0;
    int32_t condicion = 0;
    uint8_t iniciado = 0, mostrado = 0, bloqueado = 0, hayMinutos = 0;
    int32_t minutos = 0, segundos = 0, decimas = 0;
    // The position a press centres the main viewer on; no polygon without ESC.
    PosMundo posicion;

    // One entry of ELEMENTOS; the times by the difficulty (0..2), the lock's condition by the mission's
    // data names (-1 when the name is unknown).
    static ElementoSupra Lee(const NodoMsb* entrada, int32_t dificultad);
    // The 36 bytes and the position; on load the bytes are checked (1 with the reason in the stream).
    int Serializa(int grabar, StreamGrabacion* s);
};

// The interface action an element arms; 0 for none.
int32_t GetAccionDeElemento(int32_t idElemento);
// A four-character event code, the first character in the highest byte; 0 for an empty text.
uint32_t CodigoEventoElemento(const char* texto);

// A free floor point 30 units back from the point along the angle (a binary angle), trying turns of
// 45, 90, 135... degrees more; after eight failures the point and polygon stay as given and the
// angle ends turned by 180 degrees. The lookup gives the floor polygon at a point, or null.
struct PuntoLibre {
    float x = 0, y = 0, z = 0;
    const void* poligono = nullptr;
    uint32_t angulo = 0;
};
using BuscaPoligonoPunto = const void* (*)(const void* contexto, float x, float y, float z);
PuntoLibre BuscaPuntoLibre(float x, float y, float z, const void* poligono, uint32_t angulo, BuscaPoligonoPunto busca,
                           const void* contexto);
