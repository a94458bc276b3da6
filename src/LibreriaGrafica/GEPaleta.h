// Palettes: RGB colours and rows of ready 16-bit pixels computed from them, and the colour filter
// that recomputes rows on demand.
#pragma once

#include "LibreriaGrafica/GEFormatoPixel.h"

#include <cstddef>
#include <cstdint>

class GETransformacionColor;

// Maps colours for row nivel of a palette of niveles rows. The owner changes sello whenever the
// mapping changes; rows remember the stamp they were computed with.
class GEFiltroColor {
public:
    virtual ~GEFiltroColor() = default;
    // Default mapping: darker below the middle row, the colour itself there, towards white above.
    virtual void Aplica(int32_t nivel, int32_t niveles, const uint8_t entrada[3], uint8_t salida[3]);
    // count 5:6:5 pixel values of the colours rgb (R, G, B triples) into destino.
    void CalculaFila(int32_t nivel, int32_t niveles, uint16_t* destino, const uint8_t* rgb, int32_t cuenta);

    int32_t sello = 1;
};

// The process-wide default filter every new palette is bound to (stamp 1).
GEFiltroColor& GetFiltroColorDefecto();

class GEPaleta {
public:
    GEPaleta() = default;
    ~GEPaleta() { Libera(); }
    GEPaleta(const GEPaleta&) = delete;
    GEPaleta& operator=(const GEPaleta&) = delete;

    // 0 on success; n = 0 or a failed allocation gives 1 and an empty palette.
    int Crea(int32_t n, int32_t filas);
    void Libera();
    // 0 on success; r = 0 or a failed allocation leaves no rows and gives 1.
    int SetNumFilas(int32_t r);

    void CalculaFila(const GEFormatoPixel& formato, float fR, float fG, float fB, int32_t fila, int32_t primero = 0,
                     int32_t cuenta = -1);
    void CalculaFilaTransformada(const GEFormatoPixel& formato, float factor, const GETransformacionColor& t,
                                 int32_t fila, int32_t primero = 0, int32_t cuenta = -1);

    // Row fila becomes the colours through a grey tint (128, 128, 128); the filter is cleared and
    // missing rows are added (row 0 then recomputed at factor 1).
    static void AddFilaGris(GEPaleta* p, int32_t fila);

    void SetColor16(int32_t fila, int32_t indice, uint16_t valor);
    // Row fila, recomputed through the filter first when its stamp is out of date; null when absent.
    const uint16_t* GetFila(int32_t fila);
    uint8_t* GetRGB() { return rgb; }
    // Changes whenever a row's pixels may have changed; never repeats across palettes, so a copy made
    // from a row stays valid while the palette's version is the one it was made at. Code that writes
    // the rows or the colours itself calls Cambiada.
    uint32_t GetVersion() const { return version; }
    void Cambiada();
    const uint16_t* GetFilaDirecta(int32_t fila) const {
        return fila >= 0 && fila < numFilas ? filas + size_t(fila) * size_t(numColores) : nullptr;
    }

    int32_t numColores = 0;
    int32_t numFilas = 0;
    uint8_t* rgb = nullptr;
    uint16_t* filas = nullptr;
    int32_t* sellos = nullptr;
    GEFiltroColor* filtro = nullptr;

private:
    uint32_t version = 0;
    bool Rango(int32_t fila, int32_t& primero, int32_t& cuenta) const;
};
