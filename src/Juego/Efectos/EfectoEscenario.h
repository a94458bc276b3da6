// A 2D animation played at a point of a scenario (registered as ANIM_2D): a looping one stays,
// another goes one tick after its last frame was seen.
#pragma once

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"

#include <cstdint>

class EfectoEscenario : public AnimadorEscenario {
public:
    EfectoEscenario();
    ~EfectoEscenario() override;
    // "ESC", "XYZ", "ANG", "AN2", "ALTURA", "RADIO", "FRAME_INICIAL"; 1 when the graphic cannot be
    // built.
    int Load(const NodoMsb* nodo) override;
    // Restarts the end detection of an active object.
    void Para() override;
    void Update() override;
    bool HaTerminado() override;
    // The base, the graphic's block, the finished and first-check bytes.
    int Serializa(int grabar, StreamGrabacion* s) override;

    // 0, or 1 when the graphic cannot be built (unknown animation).
    int Lanza(int32_t escenario, const float (&pos)[3], uint32_t angulo, float radio, float altura, float frameInicial,
              const char* animacion, int32_t flags);
    void ReiniciaFin();

    RepresentacionObjeto grafico;
    uint8_t terminado = 0;
    uint8_t primeraComprobacion = 1;
};
