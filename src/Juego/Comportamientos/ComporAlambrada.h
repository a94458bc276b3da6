// Barbed wire: it blocks its floor polygon until it is cut or run over, and names the places
// where soldiers wait near it.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <array>
#include <cstdint>
#include <vector>

class Transfer;

// The wire's record, the entity's type data.
class DatosAlambrada : public DatosEspecificos {
public:
    static constexpr int kLargoNombre = 32;

    PosMundo posA;
    PosMundo posB;
    // Waiting places, the last listed first: their names and the bank's entries (null when absent).
    std::vector<std::array<char, kLargoNombre>> nombresEspera;
    std::vector<Transfer*> esperas;
    uint8_t avisada = 0;
    uint8_t cortada = 0;
};

class ComporAlambrada : public Compor {
public:
    static constexpr uint32_t kTipoAlambrada = 31;
    static constexpr uint32_t kFlagAlambrada = 0x10000000; // owner's flagsB
    static constexpr uint32_t kFlagCortable = 0x4000;      // owner's flagsA
    // Floor-polygon flag of intact wire.
    static constexpr uint32_t kPoligonoAlambrada = 0x800;
    // A saved waiting-place count above this is a damaged save.
    static constexpr int32_t kMaxEsperas = 1024;

    ~ComporAlambrada() override;
    void Libera() override;
    // 1 without an existing scenario ESC, or without POSA and POSB on its floor.
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostInit() override;
    void PostCargaPartida() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Once only: cut, and the polygon opened to walkers.
    void Corta();

    DatosAlambrada datos;
};
