// A dying man lying in the scenery: lies still and writhes by turns, moaning at each change; may
// wait hidden for a mission event; when a character tends to him he fires his event once, tells
// the squad's dog and dies.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

class ComporMoribundo : public Compor {
public:
    enum : int32_t { FASE_INQUIETO = 0, FASE_QUIETO = 1 };
    static constexpr int32_t kMensajeInteraccion = 235;
    static constexpr int32_t kMensajeAlPerro = 259;
    static constexpr int32_t kCiclosPorFase = 2;
    static constexpr int32_t kNumGemidos = 3;
    static constexpr int kLargoNombre = 32;
    // The interactable bit of the owner's control flags, held while the man can be tended to.
    static constexpr uint32_t kFlagInteractuable = 0x800;
    static constexpr float kVolumenGemido = 0.75f;

    ComporMoribundo() = default;
    ~ComporMoribundo() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The moan of a change into the phase: a writhing moan by the index, or the still moan.
    static int32_t ClaveGemido(int32_t fase, int32_t indice);

    int32_t evento = 0;
    int32_t eventoAparecer = 0;
    uint8_t registrado = 0;
    int32_t cuentaFase = 0;
    int32_t cuentaAnimacion = 0;
    int32_t reservado[2] = {};
    int32_t fase = FASE_QUIETO;
    char nombre[kLargoNombre] = {};
    Bicho* perro = nullptr;
    uint8_t muerto = 0;
    int32_t indiceGemido = 0;
    // The last moan played (0 none); kept for inspection, not saved.
    int32_t ultimoGemido = 0;

private:
    void Limpia();
    // Starts the animation of the phase and takes its frame count.
    void AnimaFase();
};
