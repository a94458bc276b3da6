// Viewpoint pictures: run-length rows behind a row offset table, with the viewpoint's water
// records. The palettised form of the oldest scene files owns a 256-colour palette. Their span
// routines and water come later: for now they hold the rows.
#pragma once

#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <cstdint>

struct GERegistroAgua;

class GEImagenFondoRLE : public GEBitmap {
public:
    ~GEImagenFondoRLE() override { GEImagenFondoRLE::Libera(); }
    // Row table of alto u32 then tamano coded bytes, all zero; 1 on failure.
    int Crea(int32_t ancho, int32_t alto, int32_t tamano);
    void Libera() override;
    virtual void MarcaRectAgua() {}
    // With a zero count or no records the list is cleared and the result is 1.
    int SetAgua(int32_t n, GERegistroAgua* registros);
    uint8_t* GetTablaFilas() { return bloque; }

    int32_t numAgua = 0;
    GERegistroAgua* agua = nullptr;
};

class GEImagenFondoPaleta : public GEImagenFondoRLE {
public:
    ~GEImagenFondoPaleta() override { GEImagenFondoPaleta::Libera(); }
    // As the run-length picture, with a palette of 256 colours and one row.
    int Crea(int32_t ancho, int32_t alto, int32_t tamano);
    void Libera() override;

    GEPaleta paletaPropia;
};
