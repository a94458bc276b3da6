// "rlcA" animations: a 16-bit background picture with sprite sets laid over it, each at its own
// offset and frame position.
#pragma once

#include "EngineGrafico/GESpriteRLCS.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "utils/CArrayDin.h"

#include <cstdint>

class Fichero;
class GEAreaDibujo;

class GESpriteRLCA {
public:
    static constexpr uint32_t kCabecera = 16;

    GESpriteRLCA() = default;
    ~GESpriteRLCA() { Libera(); }
    GESpriteRLCA(const GESpriteRLCA&) = delete;
    GESpriteRLCA& operator=(const GESpriteRLCA&) = delete;

    // Through the file manager, else from the CD folder on disk; 0, or 1 with nothing loaded.
    int Carga(const char* nombre);
    int Lee(Fichero* f);
    void Libera();
    // The background at the origin, then each entry's current frame at its offset. 1 when not
    // loaded or when an entry is not loaded, else 0.
    int Draw(GEAreaDibujo& area, float x, float y);
    // First entry whose name equals the text over at most 32 characters, case ignored; -1 if none.
    int32_t BuscaEntrada(const char* nombre) const;
    int32_t GetNumEntradas() const { return cargado ? entradas.GetNumElementos() : 0; }
    GESpriteRLCS* GetEntrada(int32_t i) { return i >= 0 && i < GetNumEntradas() ? &entradas[i] : nullptr; }

    uint8_t cargado = 0;
    GEBitmapPlano fondo;
    CArrayDin<GESpriteRLCS> entradas;
};
