// What item and scenery behaviours share: the message codes that travel between characters,
// items and scenery, four-character ids given as text, the stack rule of countable items and the
// coloured numbers of their information texts.
#pragma once

#include <cstdint>

enum MensajeCompor : int32_t {
    MSG_IMPACTO = 5,
    MSG_TOCADO = 38,
    MSG_TOCA = 39,
    MSG_SACADO = 42,
    MSG_METIDO = 43,
    MSG_ANTES_CAMBIO_MANOS = 44,
    MSG_DESPUES_CAMBIO_MANOS = 45,
    MSG_USADO = 46,
    MSG_ENCENDER_ENLAZADO = 48,
    MSG_APAGAR_ENLAZADO = 49,
    MSG_EVENTO_MISION = 50,
    MSG_ARMAR = 124,
    MSG_DESARMAR = 125,
    MSG_PON_MANIPULADOR = 126,
    MSG_QUITA_MANIPULADOR = 127,
    MSG_DETECTADO = 128,
    MSG_LANZADO = 129,
    MSG_PUERTA_FORZADA = 131,
    MSG_CAJA_ABIERTA = 132,
    MSG_ENTRA_ESCONDITE = 137,
    MSG_SALE_ESCONDITE_1 = 138,
    MSG_SALE_ESCONDITE_2 = 139,
    MSG_SALE_ESCONDITE_3 = 140,
    MSG_ABRIR = 142,
    MSG_CERRAR = 143,
    MSG_ATRANCAR = 144,
    MSG_DESATRANCAR = 145,
    MSG_CORRIENTE_OFF = 158,
    MSG_CORRIENTE_ON = 159,
    MSG_CABLE_TRAMPA_PRIMERO = 187,
    MSG_CABLE_TRAMPA_ULTIMO = 192,
    MSG_CARGA_COGIDA = 197,
    MSG_CARGA_DEJADA = 198,
    MSG_CANDADO_QUITADO = 220,
    MSG_APAGAR = 226,
    MSG_ENCENDER = 227,
    MSG_DROGADO = 242,
    MSG_ENCENDER_HERMANO = 255,
    MSG_APAGAR_HERMANO = 256,
};

// Numbers in information texts: white, red; a stack reads count and limit in white.
inline constexpr const char* kColorInfo = "\t999";
inline constexpr const char* kColorInfoAviso = "\t900";
inline constexpr const char* kFormatoPila = "\t999%d/%d";

// A four-character id written as text, the first character in the high byte; "" (or null) is 0,
// which means none. Only the first four characters count.
constexpr int32_t IdCuatroLetras(const char* texto) {
    uint32_t c = 0;
    for (int i = 0; texto && i < 4 && texto[i]; i++) c |= uint32_t(uint8_t(texto[i])) << (24 - 8 * i);
    return int32_t(c);
}

// The stack rule: the count cut to the type's stack limit (when it has one); 0 becomes 1.
int32_t AplicaReglaPila(int32_t unidades, uint32_t tipo);
// Bullets cut to the type's limit unless unlimited (32000).
int32_t AplicaReglaBalas(int32_t balas, uint32_t tipo);
inline constexpr int32_t kBalasIlimitadas = 32000;
// "\t999count/limit" into the buffer; false when it does not fit.
bool TextoPila(char* texto, int32_t tamano, int32_t unidades, int32_t maximo);
