// The selection area of a hittable wall: a screen standing on the wall's base.
#pragma once

#include "Juego/Volumenes/Area.h"

class ParedGolpeableDesc;

class ParedGolpeable : public Area {
public:
    static constexpr int32_t kTipo = 5;
    static constexpr uint32_t kFlagPared = 0x100000;

    // A "Mampara" over the wall's base and height; 1 (no volume kept) for a missing or invalid wall
    // or a refused volume.
    int InitDesdePared(ParedGolpeableDesc* pared);
    // The string table's "PAGO".
    const char* GetNombre() override;
    // The base record, then the wall by name and the heading.
    int Serializa(int grabar, StreamGrabacion* s) override;

    ParedGolpeableDesc* GetPared() const { return pared; }
    uint32_t GetAngulo() const { return angulo; }

private:
    ParedGolpeableDesc* pared = nullptr;
    uint32_t angulo = 0;
};
