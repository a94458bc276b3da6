// Stand-in for the bitmap fonts until that subsystem is built: what the drawing area asks of a
// font. A font that is not loaded draws nothing.
#pragma once

#include "LibreriaGrafica/PixelesRGB565.h"

#include <cstdint>

class GEAreaDibujo;

class GEFuente {
public:
    virtual ~GEFuente() = default;
    virtual bool IsCargada() const { return false; }
    // Colour fonts draw whole glyphs themselves.
    virtual bool IsColor() const { return false; }
    virtual bool IsDobleByte() const { return false; }
    virtual bool IsByteInicial(uint8_t) const { return false; }
    virtual bool TieneGlifo(uint32_t) const { return false; }
    // Rows of the glyph cell above the base line.
    virtual int32_t GetSubida() const { return 0; }
    virtual int32_t GetAnchoGlifo(uint32_t) const { return 0; }
    virtual int32_t GetAltoGlifo() const { return 0; }
    virtual int32_t GetAvance(uint32_t) const { return 0; }
    virtual int32_t GetAltoLinea() const { return 0; }
    virtual uint32_t Mayuscula(uint32_t codigo) const { return codigo; }
    virtual void DibujaGlifoColor(GEAreaDibujo&, int32_t, int32_t, uint32_t, ModoDibujo) const {}
    // Writes "ancho" pixels of one glyph row from column "saltoIzq" on.
    virtual void EscribeFilaGlifo(uint32_t, int32_t, uint16_t*, int32_t, int32_t, uint16_t, ModoDibujo) const {}
};
