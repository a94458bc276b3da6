// The walking actions a panel holds when no item is armed: the walk of a character on foot, of the
// dog and of a crowd character.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

// Physical states a walking action tests.
enum : uint32_t {
    FST_ANDANDO = 1,
    FST_ESCALANDO = 2,
    FST_NADANDO = 5,
    FST_CAYENDO = 8,
    FST_SALTANDO_VALLA = 9,
    FST_ENCARAMANDOSE = 10,
    FST_AGACHADO = 11,
    FST_PEGADO_PARED = 13,
    FST_ARRODILLADO = 16,
    FST_TUMBADO = 17,
    FST_VENTANA_ABAJO = 18,
    FST_VENTANA_LATERAL = 19,
    FST_SALTANDO_TRANSFER = 21,
    FST_PASANDO_CANALON = 22,
    FST_SALTANDO = 23,
    FST_PARAPETADO_LATERAL = 25,
    FST_PARAPETADO_ABAJO = 26,
    FST_LLEVANDO_ALGO = 27,
    FST_ESCALANDO_MURO = 30,
    FST_SALIENDO_HABITACULO = 34,
    FST_VIGILANDO_VENTANA = 38,
    FST_EN_PARACAIDAS = 42,
    FST_SUJETANDO_GANCHO = 43,
};

// The order types the walking actions give.
enum : int32_t {
    V_VETE_A_PUNTO = 20,
    V_DEJA_DE_IR = 21,
    V_NADA_A_PUNTO = 74,
    V_SAL_DEL_AGUA_EN_PUNTO = 75,
    V_PARA_NADAR = 76,
    V_PEGATE_A_PARED = 98,
    V_VES_SOBRE_PARED = 99,
    V_CAMBIA_DE_PARED = 100,
    V_DESPEGATE_DE_PARED = 101,
    V_DEJA_DE_ASOMARTE = 122,
    V_DEJA_DE_APUNTAR_POR_TRANSFER = 127,
    V_DEJA_CANALON = 132,
    V_DESAPOSTATE = 154,
    V_SAL_DEL_ESCONDITE = 195,
    V_SAL_DEL_ESCONDITE_CON_ANGULO = 196,
    V_SAL_DEL_HOYO = 198,
    V_VUELVE_CON_DUENO = 318,
};

// The cursor of that name in the cursor table; 0 (the arrow) when it has none.
int32_t IndiceCursor(const char* nombre);
// The cursor of a door by its kind (0 door, 1 and 4 vehicle hatches, 2 passage, 3 and 6 hole):
// its usable or refused form; a refused passage and an unknown kind show the named fall-back.
int32_t CursorTipoPuerta(int32_t tipo, bool usable, const char* otro);

// The default walk of a character on foot: to a point, into water, along a wall, out of a hiding
// place; the right button stops what the character is doing.
class AIIrAPunto : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return false; }

    // The stop order for the owner's state; 0 for none.
    static int32_t GetOrdenParada(const Bicho* dueno, const InfoPuntero* info, Orden& orden);
    // The angle, as a 32-bit binary angle, from the hiding place to the pointer's screen point taken
    // back into the world at the hiding place's height.
    static int32_t AnguloSalida(const Bicho* escondite, const InfoPuntero& info);
};

// The dog's walk: only near its owner; far from it the dog goes back.
class AIIrAPuntoPerro : public AccionInterfaz {
public:
    // The dog keeps within this distance of its owner.
    static constexpr float kRadioDueno = 300.0f;

    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return false; }

    // Within 300 units of its owner in the same scenario; a dog without owner counts as near.
    static bool IsCercaDeDueno(const Bicho* perro);
};

// The crowd character's walk.
class AIAndar : public AccionInterfaz {
public:
    int Init() {
        palabra = 1;
        return AccionInterfaz::Init();
    }
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t palabra = 0;
};
