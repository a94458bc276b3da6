// A graphic that plays once, stays where it came to rest and then goes 100 ticks later.
#pragma once

#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"

#include <cstdint>

class PEGABLE_Y_DESAPARECIBLE : public AnimadorEscenario {
public:
    static constexpr int32_t kCuentaDesaparicion = 100;

    ~PEGABLE_Y_DESAPARECIBLE() override { grafico.Libera(); }
    void Para() override { activo = 0; }
    void Update() override;
    bool HaTerminado() override;
    // The base, the stuck byte, the countdown, the graphic's fields and its own block.
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The second animation is optional (null). 0, or 1 (inactive) when the graphic cannot be made.
    int Lanza(const char* animacion, const char* animacion2, int32_t escenario, const float (&pos)[3], uint32_t angulo);

    uint8_t pegado = 0;
    int32_t cuenta = 0;
    ObjetoGrafico grafico;
};
