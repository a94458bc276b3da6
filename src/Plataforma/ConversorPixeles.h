// The 5:6:5 back buffer written into a window's own pixel format: each channel widened or
// narrowed by repeating its bits, rows converted by a vectorised loop (the baseline instruction
// set, SSSE3 or AVX2, chosen when the format is prepared) and, for a window of another size, scaled
// to the nearest pixel. A palette window takes each pixel's nearest palette colour.
#pragma once

#include <cstdint>
#include <vector>

// A pixel of 2, 3 or 4 bytes, little-endian, and where each channel lies in it; the alpha bits are
// written opaque.
struct FormatoPixeles {
    int32_t bytes = 4;
    uint32_t mascaraR = 0, mascaraG = 0, mascaraB = 0, mascaraA = 0;
};

// One pixel by the definition, bit by bit: the reference the converter matches.
uint32_t ConviertePixel565(uint16_t pixel, const FormatoPixeles& formato);

// A palette entry.
struct ColorPaleta {
    uint8_t r = 0, g = 0, b = 0;
};

class ConversorPixeles {
public:
    ConversorPixeles() = default;
    // The rows' functions are handed a pointer into the palette table: moved, never copied.
    ConversorPixeles(const ConversorPixeles&) = delete;
    ConversorPixeles& operator=(const ConversorPixeles&) = delete;
    ConversorPixeles(ConversorPixeles&&) = default;
    ConversorPixeles& operator=(ConversorPixeles&&) = default;

    // Instruction sets: the best the processor has, the baseline (SSE2), SSSE3, AVX2.
    enum { kConjuntoMejor = -1, kConjuntoBase = 0, kConjuntoSsse3 = 1, kConjuntoAvx2 = 2 };

    // False (nothing kept) when a mask is not one run of bits, channels overlap, a channel is
    // wider than twice its 5:6:5 bits, or the set is not available here.
    bool Prepara(const FormatoPixeles& formato, int32_t conjunto = kConjuntoMejor);
    // One-byte pixels indexing these colours: each 5:6:5 colour, widened as for an 8-bit channel,
    // takes the entry nearest to it (the least sum of squared differences, the lowest index of
    // those as near). False for no colours or more than 256.
    bool PreparaPaleta(const ColorPaleta* colores, int32_t n, int32_t conjunto = kConjuntoMejor);
    bool IsPreparado() const { return funcion_ != nullptr; }
    const FormatoPixeles& GetFormato() const { return formato_; }

    // n pixels of one row; with "copia", the source row is also copied there in the same pass.
    void Fila(const uint16_t* origen, void* destino, int32_t n, uint16_t* copia = nullptr) const;
    // A whole picture into a destination of anchoDestino x altoDestino, each destination pixel
    // taken from the source pixel its position falls on. Unscaled, each source row is also copied
    // into "copia" (when given) by the pass that converts it, past the caches when the copy is
    // aligned (it is read back seldom); true when that copy was made.
    bool Imagen(const void* origen, int32_t pitchOrigen, int32_t anchoOrigen, int32_t altoOrigen, void* destino,
                int32_t pitchDestino, int32_t anchoDestino, int32_t altoDestino, void* copia = nullptr,
                int32_t pitchCopia = 0);

    // Shifts of one channel: (v << izq) >> der | v >> rep, then into place.
    struct Canal {
        uint32_t izq = 0, der = 0, rep = 31, pos = 0;
    };
    // A two-byte pixel as a few terms of the source pixel shifted and masked: up to three shifted
    // left (or not at all), the least shift first, and three right; when only the first needs its
    // mask, the others are not masked.
    struct Terminos {
        int32_t nIzq = 0, nDer = 0;
        uint16_t izq[3] = {}, mascaraIzq[3] = {}, der[3] = {}, mascaraDer[3] = {};
        bool soloPrimeraMascara = false;
    };
    struct Canales;
    // A row converter: origin, destination, pixels, channels and the optional copy of the origin.
    using FuncionFila = void (*)(const uint16_t*, void*, int32_t, const Canales&, uint16_t*);
    struct Canales {
        Canal r, g, b;
        uint32_t alfa = 0;
        // Three-byte pixels are made as four-byte ones by this converter, then packed.
        FuncionFila fila32 = nullptr;
        Terminos terminos;
        // The palette index of every 5:6:5 colour.
        const uint8_t* paleta = nullptr;
    };
    // The source columns of a scaled row in blocks of eight destination pixels: the first source
    // pixel of the block and where each pixel's two bytes lie from it, or -1 when the block spans
    // more than eight source pixels or reaches past the row.
    struct BloqueColumnas {
        int32_t base = -1;
        uint8_t bytes[16] = {};
    };

private:
    FormatoPixeles formato_;
    Canales canales_;
    FuncionFila funcion_ = nullptr;
    bool ssse3_ = false;
    std::vector<uint8_t> tablaPaleta_;
    // The columns of the last scaled width, kept while the widths stay the same.
    int32_t columnasDe_ = 0, columnasA_ = 0;
    std::vector<int32_t> columnas_;
    std::vector<BloqueColumnas> bloques_;
    std::vector<uint16_t> fila_;
};
