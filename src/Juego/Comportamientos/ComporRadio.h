// Radios of the scenery.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

// A radio that fires one mission event each time it is used.
class ComporRadioSimple : public Compor {
public:
    static constexpr uint32_t kTipoRadioSimple = 58;
    static constexpr uint32_t kFlagRadio = 0x800000; // owner's flagsB
    static constexpr int kLargoTexto = 32;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostInit() override;
    void PostCargaPartida() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t evento = 0;
    char textoAyuda[kLargoTexto] = {};
};
