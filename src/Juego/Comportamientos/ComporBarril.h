// Explosive barrels: characters carry them about; a blast, or a vehicle that runs into one that
// stands, blows them up with a grenade's force.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporBarril : public Compor {
public:
    static constexpr uint32_t kTipoBarril = 66;
    // Load category bit of the entity's flagsC; armed-explosive bit of its flagsA.
    static constexpr uint32_t kBitCarga = 0x10000;
    static constexpr uint32_t kBitArmado = 0x2;
    // Collision kinds of the vehicles that set a standing barrel off.
    static constexpr uint32_t kColisionVehiculoPesado = 2;
    static constexpr uint32_t kColisionVehiculo = 3;

    ~ComporBarril() override;
    void Libera() override;
    // Type 66, no item data, the bits; shown and entered in its sector's object grid.
    int SetBicho(Bicho* dueno) override;
    // 5 impact, 38 touched, 197 picked up, 198 put down.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, then the carrier.
    int Serializa(int grabar, StreamGrabacion* s) override;

    bool IsExplotado() const { return explotado != 0; }

    Bicho* portador = nullptr;

private:
    void Explota();
    void Cogido(Bicho* quien);
    void Dejado();
    // Not saved: an exploded barrel has left every world list and nothing reaches it any more.
    uint8_t explotado = 0;
};

// The impact kinds that set explosives off: 1, 4 to 8 and 13.
bool EsImpactoExplosivo(intptr_t mensajeImpacto);
