// The 3D drawer: models are drawn into two shared work images (16-bit colour, 32-bit depth words)
// sized to their bounding box, then packed into a 16-bit run-length sprite; and small blends of
// 16-bit images.
#pragma once

#include "LibreriaGrafica/GEBitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GEBitmapRLE16;

// What a packing made: the image's size, hot spot, row table and coded rows, so that the same
// image can be put again without drawing.
struct GEPaquete3D {
    bool hecho = false; // filled by the last packing
    bool vacio = false; // the drawer was too small: the image was released
    int32_t ancho = 0, alto = 0, puntoX = 0, puntoY = 0;
    std::vector<uint32_t> filas;
    std::vector<uint8_t> codigo;
};

class GEDibujante3D {
public:
    static constexpr uint32_t kAnchoMax = 512;
    static constexpr uint32_t kAltoMax = 800;
    // A clean colour pixel and a clean depth word.
    static constexpr uint16_t kVacio = 0xF81E;
    static constexpr uint32_t kProfVacia = 0xFFFFFFFFu;
    // Colour the shadow silhouette is drawn with; packing turns it into colorSilueta.
    static constexpr uint16_t kMarcaSilueta = 0x07FF;

    // 0, or 1 (not ready) when w > 512 or h > 800.
    int Init(uint32_t w, uint32_t h, bool profundidad);
    void Libera() { listo = false; }
    // Sizes the drawer to a vertex pass's bounding box plus a one-pixel border; 0, or 1 when the
    // box is empty or too large.
    int Encuadra(const float minimo[3], const float maximo[3], bool profundidad);
    // Packs the work images into imagen and cleans them: 1, or 0 when nothing was packed (the
    // image is then released when the drawer is smaller than 3 x 3). nivel is not used; umbral
    // is the height up to which depth-mode pixels become edge pixels.
    // With copia, what was packed is kept there too (copia->hecho false when nothing was packed).
    int CreaBitmap(GEBitmapRLE16* imagen, int32_t nivel, int32_t umbral, GEPaquete3D* copia = nullptr);
    // Puts a kept packing into imagen as CreaBitmap did: its result then.
    static int PonPaquete(const GEPaquete3D& paquete, GEBitmapRLE16* imagen);

    // The colour work image's pixel (origin x, origin y), where screen point (0, 0) lands; null
    // when not ready or the work images have no pixels.
    uint16_t* GetDestino() const;
    uint32_t* GetZBuffer() const;
    int32_t GetPitch() const { return int32_t(ancho); }

    bool listo = false;
    uint32_t ancho = 0, alto = 0;
    int32_t origenX = 0, origenY = 0;
    uint16_t colorSilueta = 0;
    bool modoProfundidad = false;

private:
    // The image from a row table and coded rows: the block reused, else one from the pool, else
    // from the heap; nothing when none could be had.
    static void PonImagen(GEBitmapRLE16* imagen, int32_t w, int32_t h, int32_t x, int32_t y, const uint32_t* tabla,
                          const uint8_t* codigo, size_t largo);
    void EmpaquetaColor(uint32_t y, uint8_t* clases, uint16_t* colores) const;
    void EmpaquetaProfundidad(uint32_t y, int32_t umbral, uint8_t* clases, uint16_t* colores) const;
};

// The shared work images: empty until CreaBitmapsEngine gives them their 512 x 800 pixels.
GEBitmapPlano& GetBitmapColorEngine();
GEBitmapPlano& GetBitmapZEngine();
// 0, or the image creation's error: (re)creates both work images, clean.
int CreaBitmapsEngine();
void LiberaBitmapsEngine2();

// Blends in 5:6:5, a = trunc(factor x 32) the weight of the first colour; each stores a and
// 32 - a as the blend weights. The 16-bit images are plain images.
// destino = colour over each source pixel (destino made with the source's size when empty).
int MezclaBitmaps(GEBitmapPlano* fuente, GEBitmapPlano* destino, uint16_t color, float factor);
// destino = b over a; all three of one size.
int MezclaBitmapImagenes(GEBitmapPlano* a, GEBitmapPlano* b, GEBitmapPlano* destino, float factor);
// destino = a copy of the run-length source whose drawn pixels take the overlay (a packed image
// of the source's size) over them.
int MezclaBitmapRLE16(GEBitmapRLE16* fuente, GEBitmapPlano* overlay, GEBitmapRLE16* destino, float factor);
// Fill the rows of a 16-bit plain image from a source of the same size, row by row through the
// source's row reader: an 8-bit source through its palette's row 0 (brought up to date with its
// colour filter first), a 16-bit one as it is. 0, or 1 when the images do not fit together.
int ConvierteBitmap8a16(GEBitmap* fuente, GEBitmapPlano* destino);
int CopiaFilasBitmap(GEBitmap* fuente, GEBitmapPlano* destino);
