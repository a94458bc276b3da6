// The simplest decorative effect: one animation played at a fixed place.
#pragma once

#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"

#include <cstdint>

class ANIM_SIMPLE : public AnimadorEscenario {
public:
    ~ANIM_SIMPLE() override { ANIM_SIMPLE::Para(); }
    // Keys XYZ, ANG, ABI, SECUENCIA, SOMBRA, FRAMEINICIAL, ALTURA, RADIO, ESC; 1 when the
    // animation cannot be created (the object is then inactive).
    int Load(const NodoMsb* nodo) override;
    void Para() override;
    void Update() override;

    // Releases the current animation and plays another; 1 (and inactive) when it cannot be created.
    int Lanza(const char* animacion, const char* secuencia, int32_t escenario, const float pos[3], uint32_t angulo,
              int32_t sombra, int32_t radio, int32_t altura, float frameInicial);
    // The same set-up, without the release and leaving the active byte; true on success.
    bool Prepara(const char* animacion, const char* secuencia, int32_t escenario, const float pos[3], uint32_t angulo,
                 int32_t sombra, int32_t radio, int32_t altura, float frameInicial);

    // The SOMBRA key's text as a shadow mode.
    static int32_t ModoSombra(const char* texto);

    ObjetoGrafico objeto;
};
