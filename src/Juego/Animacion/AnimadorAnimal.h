// The animator of animals: one-off, turning, moving and standing requests become animation states
// with cross-fades from small tables; the next state starts only when a request arrives.
#pragma once

#include "Juego/Animacion/Animador.h"

#include <cstdint>

class AnimadorAnimal : public Animador {
public:
    enum : int32_t { LIBRE = 0, GIRO = 1, AVANCE = 2, QUIETO = 3 };
    // Saved after the base's block: fourteen words.
    static constexpr int32_t kTamanoBloque = 56;
    // The turning animation's own turn: 22 degrees.
    static constexpr uint32_t kAnguloReferencia = 262470223u;

    ~AnimadorAnimal() override { AnimadorAnimal::Libera(); }

    // Loads only with both an owner token and a node.
    int Init(const char* token, NodoMsb* nodo, int32_t escena, uint8_t sombra) override;
    void Libera() override;
    void SetAnimacion(int32_t animacion, float inicio, float velocidad) override;
    void SetVelocidad(float velocidad) override;
    void QuitaAnimacion() override;
    void SetAnimNivel1(int32_t tipo, int32_t anguloPedido) override;
    void SetAnimNivel2(int32_t tipo) override;
    void SetAnimNivel3(int32_t tipo) override;
    // The moving request in force.
    int32_t GetAnimAvance() override { return peticionAvance; }
    void Update() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t GetEstado() const { return estado; }
    bool IsIndefinido() const { return indefinido != 0; }
    // The state's debug name; "(Indef)" forms while the state has ended.
    const char* GetNombreEstado() const;

protected:
    // The fourteen fields to their reset values.
    void ResetCampos();
    void CambiaALibre(int32_t animacion, float inicio);
    void CambiaAGiro(int32_t tipo, uint32_t anguloPedido);
    void CambiaAAvance(int32_t tipo);
    void CambiaAQuieto(int32_t tipo);
    void UpdateGiro();
    void UpdateAvance();

    int32_t estado = QUIETO;
    uint8_t indefinido = 0;
    int32_t peticionLibre = -1;
    float inicioLibre = -1.0f;
    float velocidadLibre = 1.0f;
    int32_t peticionGiro = 0;
    uint32_t anguloGiro = 0;
    uint32_t anguloReferencia = 0;
    int32_t peticionAvance = 0;
    int32_t peticionQuieto = 1;
    int32_t libreActual = -1;
    int32_t giroActual = 0;
    int32_t avanceActual = 0;
    int32_t quietoActual = 1;
};

class AnimadorAnimalElefante final : public AnimadorAnimal {};
class AnimadorAnimalCaballo final : public AnimadorAnimal {};
