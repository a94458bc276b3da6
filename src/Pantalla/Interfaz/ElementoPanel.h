// The state record an element of the items panel takes every tick.
#pragma once

#include <cstdint>

// One element request for the items panel. The forms share the record: a button, the three
// condition bars (element 122), the life bar (element 123), the countdown and a face.
struct ElementoPanel {
    static constexpr int32_t kTriBarras = 122, kBarraVida = 123, kRecBatch = 131, kPlayBatch = 132;

    int32_t idElemento = 0;
    uint8_t disponible = 0;
    // Button form. The frame set is always -1 (keep the current one); a number of -1 shows none.
    int32_t juegoFrames = -1;
    int32_t numero = -1;
    uint8_t numeroRojo = 0;
    uint8_t marcado = 0;
    uint8_t gris = 0;
    // Bar form: the console flag, oxygen, effort and resistance, each bar's drawing position and
    // whether it is drawn.
    uint8_t cristal = 0;
    int32_t valores[3] = {};
    int32_t posiciones[3] = {};
    uint8_t mostradas[3] = {};
    // Life-bar form: life x 100 / maximum life.
    int32_t relleno = 0;
    // Countdown form: minutes, seconds, tenths and whether the minutes are shown.
    int32_t minutos = 0, segundos = 0, decimas = 0;
    uint8_t tresPartes = 0;
    // Face form: life percent, selected, normal state, character kind 1..10, sequence variant.
    int32_t vida = 0;
    uint8_t seleccionada = 0, estadoNormal = 0;
    int32_t tipoPersonaje = 0, variante = 0;

    static ElementoPanel Boton(int32_t id, bool disponible, int32_t numero, bool rojo, bool marcado, bool gris);
    // Positions: 0 for the largest value; of equal values the earlier bar comes first.
    static ElementoPanel Barras(uint8_t cristal, const int32_t valores[3], const uint8_t mostradas[3]);
    // A maximum of 0 or less gives an empty bar.
    static ElementoPanel BarraVida(int32_t vida, int32_t maxima);
};
