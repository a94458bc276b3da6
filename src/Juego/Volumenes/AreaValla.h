// The selection area of a fence: a "Valla" volume along the fence entity's line.
#pragma once

#include "Juego/Volumenes/Area.h"

class Bicho;

class AreaValla : public Area {
public:
    static constexpr int32_t kTipo = 3;
    static constexpr uint32_t kFlagValla = 0x100;

    AreaValla() { tipo = kTipo; }
    // A "Valla" volume over the fence; 0 when the area owns one, else 1.
    int Load(int32_t identificador, Bicho* valla);
    // The string table's "VALL".
    const char* GetNombre() override;
};
