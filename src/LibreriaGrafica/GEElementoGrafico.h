// Graphic elements: shapes that write one row of mask bytes at a time into the shared row buffer.
#pragma once

#include <cstdint>

// Capacity of the shared row buffer.
constexpr int32_t TAMANO_BUFFER_FILA_ELEMENTO = 4096;

// The one row buffer every element writes into; valid between a row read and the drawing of it.
extern uint8_t BufferFilaElemento[TAMANO_BUFFER_FILA_ELEMENTO];

// The drawing origin an element is placed against.
struct GEOrigenElemento {
    int32_t x = 0, y = 0;
};

// A rectangle in screen coordinates, right and bottom exclusive.
struct GERectElemento {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Mask rows an element keeps as plain bytes, read where they lie: for k below filas, the n bytes
// of row fila + k from column x are, pixel by pixel, the largest of the fuentes sources' bytes.
// Source j covers the span's columns desde[j] to hasta[j] (exclusive, within [0, n)) and counts
// as 0 outside them; its byte at column i is bytes[j][k * paso[j] + i - desde[j]]. No source:
// every byte 0. With filas 0, the rows from fila to read through the row reads before asking
// again (at least 1).
struct GEFilasMascara {
    static constexpr int32_t kMaxFuentes = 4;
    const uint8_t* bytes[kMaxFuentes] = {};
    int64_t paso[kMaxFuentes] = {};
    int32_t desde[kMaxFuentes] = {};
    int32_t hasta[kMaxFuentes] = {};
    int32_t fuentes = 0;
    int32_t filas = 0;
    int32_t aparte = 1;
};

class GEElementoGrafico {
public:
    GEElementoGrafico() = default;
    virtual ~GEElementoGrafico() { inicializado = false; }

    // Releases content through the derived Libera, then initialised at level 0. Always 0.
    int Init();

    virtual void Libera() {
        inicializado = false;
        nivelResolucion = 0;
    }
    virtual int Situa(const GEOrigenElemento& origen) = 0;
    // Writes n mask bytes of row fila from column x at resolution level nivel; non-zero when the
    // row holds no marked sample (nothing written).
    virtual int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, int32_t nivel) = 0;
    virtual int LeeFilaEscalada(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, float factor) = 0;
    // The rows from fila as LeeFila(fila + k, x, n, ..., nivel) would write them (bytes of 2 and
    // above hiding alike), each one it would answer 0 for, held in the element's own storage as
    // sources covering all the span or part of it, which stays unchanged until the caller's draw
    // ends: true with filas set (filas.filas 0 when row fila itself must be read through LeeFila).
    // false when the element never holds its rows so: the caller stops asking.
    virtual bool FilasEnSitio(int32_t, int32_t, int32_t, int32_t, GEFilasMascara&) { return false; }
    virtual bool EsDibujable() { return true; }
    virtual float GetEscala() { return 1.0f; }
    virtual int GetTipo() { return 0; }
    virtual GEElementoGrafico* CreaRecorte(const GERectElemento& rect, int32_t parametro) = 0;
    virtual void LiberaRecorte(GEElementoGrafico* recorte) = 0;
    virtual int GetValorFila(int32_t) { return 0; }

    // Capacity rule: true when n samples at level nivel fit the row buffer for this element.
    bool CabeEnBuffer(int32_t n, int32_t nivel) const;

    int32_t nivelResolucion = 0;
    bool inicializado = false;
};
