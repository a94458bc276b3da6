// What vehicles, lifts and gun emplacements share: one looping "QUIETO" whose frames follow the
// distance travelled, and one-off animations on request that return to it.
#pragma once

#include "Juego/Animacion/Animador.h"

#include <cstdint>

class AnimadorRecorrido : public Animador {
public:
    // Saved after the base's block: estado, animacion, inicio, velocidad, iniciado.
    static constexpr int32_t kTamanoBloque = 17;

    ~AnimadorRecorrido() override { AnimadorRecorrido::Libera(); }

    int Init(const char* token, NodoMsb* nodo, int32_t escena, uint8_t sombra) override;
    void Libera() override;
    void SetAnimacion(int32_t animacion, float inicio, float velocidad) override;
    void SetVelocidad(float velocidad) override;
    void QuitaAnimacion() override;
    void Update() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    bool IsEnQuieto() const { return estado == 1; }

protected:
    // 0 plays a one-off animation, 1 plays "QUIETO".
    int32_t estado = 1;
    int32_t animacion = -1;
    float inicio = -1.0f;
    float velocidad = 1.0f;
    uint8_t iniciado = 0;
};
