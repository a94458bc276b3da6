// The 52 stimulus kinds of the senses: each kind's priority, data class and flags.
#pragma once

#include <cstdint>

constexpr int32_t kNumEstimulos = 52;

enum TipoEstimulo : int32_t {
    EST_NINGUNO = 0,
    EST_VISTO_DETENIDO = 1,
    EST_DESLUMBRADO = 2,
    EST_VISTO_GRUPO_LEJANO = 3,
    EST_VISTO_ENEMIGO = 4,
    EST_VISTO_RARUVU = 5,
    EST_VISTO_ENEMIGO_DUMMY = 6,
    EST_CONTACTO = 7,
    EST_VISTO_VEHICULO_OCUPADO = 8,
    EST_VISTO_MARCA2_100 = 9,
    EST_VISTO_ENEMIGO_ESPERA = 10,
    EST_VISTO_ENEMIGO_DUMMY_ESPERA = 11,
    EST_EVENTO_207 = 12,
    EST_EVENTO_208 = 13,
    EST_EVENTO_209 = 14,
    EST_EVENTO_210 = 15,
    EST_VISTO_TIBURON = 16,
    EST_VISTO_MORSA = 17,
    EST_LIBRE_18 = 18,
    EST_ALERTA_COMPANERO_2 = 19,
    EST_ALERTA_COMPANERO_3 = 20,
    EST_ALERTA_COMPANERO_DUMMY_2 = 21,
    EST_ALERTA_COMPANERO_DUMMY_3 = 22,
    EST_ALERTA_COMPANERO_1 = 23,
    EST_LIBRE_24 = 24,
    EST_OIDO_DISPARO = 25,
    EST_OIDO_EXPLOSION = 26,
    EST_OIDO_RUIDO = 27,
    EST_OIDO_CACU = 28,
    EST_OIDO_ALARMA = 29,
    EST_VISTO_CUERPO = 30,
    EST_VISTO_CUERPO_2 = 31,
    EST_VISTO_MARCA_80000 = 32,
    EST_VISTO_MARCA2_20 = 33,
    EST_OIDO_CLASE14 = 34,
    EST_VISTO_CUERPO_YA_VISTO = 35,
    EST_VISTO_CUERPO_2_YA_VISTO = 36,
    EST_VISTO_MARCA2_200 = 37,
    EST_AVISO_NINO = 38,
    EST_INSTANTANEA = 39,
    EST_OIDO_VMUE = 40,
    EST_VISTO_MARCA_1000 = 41,
    EST_TELEFONO = 42,
    EST_OIDO_DECO = 43,
    EST_VISTO_MARCA_20000 = 44,
    EST_VISTO_NINO = 45,
    EST_VISTO_MARCA2_40 = 46,
    EST_VISTO_MARCA_1000000 = 47,
    EST_OIDO_CLASE16 = 48,
    EST_BOTELLA = 49,
    EST_TABACO = 50,
    EST_CUERDA = 51,
};

// The data classes of a stimulus.
enum ClaseEstimulo : int32_t {
    CLASE_NINGUNA = 0,
    CLASE_BICHO = 1,
    CLASE_PUNTO = 2,
    CLASE_POSICION = 3,
    CLASE_DOS_POSICIONES = 4,
    CLASE_RUIDO = 5,
    CLASE_INSTANTANEA = 6,
    CLASE_DATO = 7,
};

struct FilaEstimulo {
    int32_t prioridad;
    int32_t clase;
    // Offering the kind skips the easy-mode wait this tick.
    uint8_t sinEspera;
    // The kind goes through the world's per-scenario noise registry first.
    uint8_t diferido;
    // Kinds of one non-zero group belong together.
    int32_t grupo;
    // Once read, a queued stimulus of this kind gives way to any other kind.
    uint8_t transitorio;
};

// The kind's row; a kind outside 0..51 gives row 0.
const FilaEstimulo& GetFilaEstimulo(int32_t tipo);
inline int32_t GetPrioridadEstimulo(int32_t tipo) { return GetFilaEstimulo(tipo).prioridad; }
