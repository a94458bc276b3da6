// The selection volume of an extruded line, which doors and windows build: two extents along a
// line, a height, offsets up and across, turning with its binary angle.
#pragma once

#include "Juego/Volumenes/Esfera.h"

class LinExtru : public Esfera {
public:
    ~LinExtru() override { LinExtru::Libera(); }
    void Reset() override;
    int32_t GetTipo() const override { return 4; }
    // The volume turns with the angle given.
    void SetParametro(uint32_t a) override { angulo = a; }
    int32_t GetNumPuntosMuestra() const override { return 4; }
    float GetAlturaCentro() const override { return alturaLinea * 0.5f + desplazVertical; }
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Fills the block and owns the volume.
    void Set(uint8_t flagsLinea, float ext1, float ext2, float alto, float dz, float dt, uint32_t ang);

    uint8_t flagLinea = 0;
    float extension[2] = {};
    float alturaLinea = 0;
    float desplazVertical = 0;
    float desplazTransversal = 0;
    uint32_t angulo = 0;
};
