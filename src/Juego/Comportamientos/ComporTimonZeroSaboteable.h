// A helm characters can sabotage once: the first sabotage withdraws the offer and fires the helm's
// mission event (the one that brings a scripted plane down, for instance).
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

// The helm's type data: whether it is enabled.
class DatosTimon : public DatosEspecificos {
public:
    uint8_t habilitado = 0;
};

class ComporTimonZeroSaboteable : public Compor {
public:
    static constexpr uint32_t kTipo = 129;
    // The offer of the wire cutters: flagsB and flagsA bits.
    static constexpr uint32_t kBitSabotaje = 0x10000000;
    static constexpr uint32_t kBitCortable = 0x4000;
    static constexpr int32_t kMsgHabilita = 156;

    ~ComporTimonZeroSaboteable() override;
    void Libera() override;
    // EVENTO_A_LANZAR (up to four characters; none when empty). Always 0.
    int Init(NodoMsb* parametros) override;
    // Type code, type data and the offer.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // 46: sabotaged, the first time only; 156: enabled when the argument is not 0.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, enabled and sabotaged bytes, the event.
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint8_t GetHabilitado() const { return datos.habilitado; }

    uint8_t saboteado = 0;
    int32_t evento = 0;

private:
    void Limpia();

    DatosTimon datos;
};
