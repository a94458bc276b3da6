// The animator of objects that play one requested animation at a requested speed.
#pragma once

#include "Juego/Animacion/Animador.h"

#include <cstdint>

// Holds one animation request (id, start frame and speed) on top of the base animator, which does
// the playing. The getters return the request as last set, not the state of the animation running.
class AnimadorSimple : public Animador {
public:
    // Three fields of four bytes, 4 + 4 + 4 = 12; a field added to Serializa changes this size.
    static constexpr int32_t kTamanoBloque = 12;

    // The qualified call names this class's own version, as virtual dispatch in a destructor goes
    // no further down.
    ~AnimadorSimple() override { AnimadorSimple::Libera(); }
    int Init(const char* tokenDueno, NodoMsb* nodo, int32_t escenario, uint8_t proyectaSombra) override;
    int InitConPuntos(int32_t escenario, const char* representacion, int32_t numVertices, const float* vertices,
                      float altura, uint8_t proyectaSombra) override;
    void Libera() override;
    void SetAnimacion(int32_t animacion, float inicio, float velocidad) override;
    void QuitaAnimacion() override;
    void Update() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t GetAnimacionPedida() const { return animacion; }
    float GetFrameInicio() const { return frameInicio; }
    float GetVelocidadPedida() const { return velocidad; }

protected:
    int32_t animacion = -1;
    float frameInicio = -1.0f;
    float velocidad = 0.0f;

private:
    void ResetCampos();
};
