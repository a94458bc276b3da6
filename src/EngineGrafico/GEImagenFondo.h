// Viewpoint pictures: run-length rows behind a row offset table, with the viewpoint's water
// surfaces. The run-length picture's rows are (code, count) pairs marking two kinds of water;
// the palettised form of the oldest scene files holds 8-bit colour runs and water runs and owns
// a 256-colour palette.
#pragma once

#include "EngineGrafico/GESuperficieAgua.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <cstdint>
#include <vector>

class GEImagenFondoRLE : public GEBitmap {
public:
    ~GEImagenFondoRLE() override { GEImagenFondoRLE::Libera(); }
    // Row table of alto u32 then tamano coded bytes, all zero; 1 on failure.
    int Crea(int32_t ancho, int32_t alto, int32_t tamano);
    void Libera() override;
    virtual bool IsPaleta() const { return false; }
    // True when every row lies inside the coded data and covers the width exactly.
    virtual bool ValidaFilas() const;
    // Attaches a viewpoint's surfaces; an empty or null list clears it and the result is 1.
    int SetAgua(ListaAguaCompartida lista);
    int32_t GetNumAgua() const { return agua ? int32_t(agua->size()) : 0; }
    // The surfaces take their flow offset for the tick, the picture's rows loaded or not.
    void AvanzaAgua();
    // The scene tick's ripple step of every surface, the picture loaded or not (drawing then
    // changes nothing).
    void AvanzaOndasAgua();
    // Binds every surface's texture and palette row (day, or night with the given row).
    void SetPaletaAgua(bool noche, const uint16_t* fila);
    // Refreshes the water under the rectangle (left and top rounded down, right and bottom up);
    // true when a surface met it.
    virtual bool MarcaRect(float x, float y, float ancho, float alto);
    // Modes 1 to 5 (table of the water codes per mode); none without water surfaces.
    FuncionSpan GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) override;
    // Its runs draw only water, from the surfaces' own palette rows.
    bool UsaPaleta() const override { return false; }
    uint8_t* GetTablaFilas() { return bloque; }
    // Everything a drawing of the picture reads or changes, at the end of a key: the picture's
    // series and size, and every surface's state, texture and palette row.
    void PonClaveDibujo(std::vector<uint8_t>& clave) const;

    ListaAguaCompartida agua;
    // Changes with every new picture, release and water list: unique among all pictures made.
    uint64_t serie = 0;

protected:
    bool Cargada() const { return ancho != 0 && bloque != nullptr; }
};

class GEImagenFondoPaleta : public GEImagenFondoRLE {
public:
    ~GEImagenFondoPaleta() override { GEImagenFondoPaleta::Libera(); }
    // As the run-length picture, with a palette of 256 colours and one row.
    int Crea(int32_t ancho, int32_t alto, int32_t tamano);
    void Libera() override;
    bool IsPaleta() const override { return true; }
    bool UsaPaleta() const override { return true; }
    bool ValidaFilas() const override;
    // Modes 1, 3 and 4.
    FuncionSpan GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) override;

    GEPaleta paletaPropia;
};
