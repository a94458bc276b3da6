// The input event record that the states, the window system and the key mapping receive.
#pragma once

#include <cstdint>

// Event codes.
enum : uint32_t {
    EVT_TECLA_ABAJO = 257,
    EVT_TECLA_ARRIBA = 258,
    EVT_CARACTER = 259,
    EVT_RATON_MOVIDO = 513,
    EVT_IZQ_ABAJO = 514,
    EVT_MEDIO_ABAJO = 515,
    EVT_DCHO_ABAJO = 516,
    EVT_IZQ_ARRIBA = 517,
    EVT_DCHO_ARRIBA = 518,
    EVT_MEDIO_ARRIBA = 519,
    EVT_IZQ_DOBLE = 520,
    EVT_MEDIO_DOBLE = 521,
    EVT_DCHO_DOBLE = 522,
    EVT_RUEDA = 523,
    EVT_USUARIO_PULSA = 1025,
    EVT_USUARIO_SUELTA = 1026,
    EVT_ACCION = 0x800, // bit of a mapped event; 2049 carries a list of actions
    EVT_ACCIONES = 2049,
};

// Modifier bits.
enum : uint32_t { MOD_SHIFT = 1, MOD_CONTROL = 2, MOD_ALT = 4 };

// Kinds of record.
enum : int32_t { CLASE_EVENTO = 0, CLASE_CAPTURA = 1, CLASE_RATON_FUERA = 2 };

// 24 bytes.
struct EventoInput {
    uint32_t tipo = 0;
    int32_t a = 0; // key, character, x or joystick key code
    int32_t b = 0; // y, or the repeat flag in the low byte for keys and characters
    int32_t c = 0; // wheel delta
    uint32_t modificadores = 0;
    int32_t clase = CLASE_EVENTO;
};
static_assert(sizeof(EventoInput) == 24);

// Keyboard events go to OnKey, mouse events to OnMouse, anything else to Notifica.
inline bool IsEventoTeclado(const EventoInput& e) { return (e.tipo & 0x100) != 0 && !(e.tipo & 0x200); }
inline bool IsEventoRaton(const EventoInput& e) { return (e.tipo & 0x200) != 0; }
