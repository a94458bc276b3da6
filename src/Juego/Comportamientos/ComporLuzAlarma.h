// An alarm beacon: the mission's alarm turns it on and off; while on it pulses through eleven
// intensity levels.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

class ComporLuzAlarma : public Compor {
public:
    static constexpr uint32_t kTipoLuzAlarma = 100;
    // The world's per-tick category list.
    static constexpr uint32_t kListaTick = 0x40;
    static constexpr int32_t kNivelMaximo = 10;

    // Gives the owner its type and, as item data, the on word (word 0).
    void PostInit() override;
    void PostCargaPartida() override;
    void Update() override;
    // 227 turns it on (the pulse starts at the top level), 226 off.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Libera() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t encendida = 0;
    // -10..10: the level shown is its absolute value.
    int32_t contador = 0;
    // Stand-in for the pulsing sprite effect ("LUZALARMA" of LUZALARMA.GRL): the level it would show.
    int32_t nivel = 0;
    DatosEspecificos datos;

private:
    void SetEncendida(int32_t valor);
};
