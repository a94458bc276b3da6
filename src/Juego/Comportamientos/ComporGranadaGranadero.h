// The grenadier's grenades: a supply the soldier never runs out of.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"

// Item data: word 1 is the count the throwing weapon reads (unlimited at 32000).
class ComporGranadaGranadero : public Compor {
public:
    static constexpr uint32_t kTipoGranadaGranadero = 92;
    // Weapon category bit of the entity's flagsC.
    static constexpr uint32_t kBitArma = 0x10;
    static constexpr int32_t kGranadasIlimitadas = 32000;

    ~ComporGranadaGranadero() override;
    // The count drops to 0.
    void Libera() override;
    // The count at 32000.
    int Init(NodoMsb* parametros) override;
    // Type 92, the item data and the weapon bit.
    int SetBicho(Bicho* dueno) override;
    // The item data pointer when it is this record's.
    void QuitaBicho() override;
    // The frame's block, then the data's first 9 bytes (words 0 and 1, the first flag byte).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t GetGranadas() const { return datos.palabras[1]; }

    DatosEspecificos datos;
};
