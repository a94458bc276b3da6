// The polygon rasterisers of the 3D engine: convex screen-space polygons of 3 to 32 vertices into
// 16-bit targets, textured or flat, over the 32-bit depth buffer, a 16-bit depth image or none.
// They do not clip: every covered pixel must lie inside the target and its depth buffer. The
// target pointer is the screen origin, which may lie inside the image (the model drawer's does), so
// rows may start left of it or above it.
#pragma once

#include <bit>
#include <cstdint>

// A projected vertex. The third word is a depth word (PalabraZ) for the depth-buffer
// rasterisers and the bits of a float depth for those over a depth image.
struct VerticePantalla {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t z = 0;

    float GetProf() const { return std::bit_cast<float>(z); }
    void SetProf(float p) { z = std::bit_cast<uint32_t>(p); }
};

// Texture coordinates in texels times 65536.
struct CoordTextura {
    float u = 0.0f;
    float v = 0.0f;
};

// Depth word bits: depth (smaller is nearer), the borrow bit, the auxiliary value.
enum : uint32_t {
    PALABRAZ_PROF = 0x0000FFFFu,
    PALABRAZ_ACARREO = 0x00010000u,
    PALABRAZ_AUX = 0x7FFE0000u,
    PALABRAZ_VACIA = 0xFFFFFFFFu,
};

// Depth of the constant-depth silhouettes.
constexpr uint32_t PROF_FONDO_Z = 65500;

struct VerticeCompleto {
    float x = 0.0f, y = 0.0f, prof = 0.0f, u = 0.0f, v = 0.0f;
    uint8_t marca = 0;
};

// Per-face deltas prepared by the draw pipeline: 1 = last vertex minus vertex 0, 2 = vertex 1
// minus vertex 0, area = dx1 * dy2 - dx2 * dy1. The face-record rasterisers rescale the deltas.
struct DeltasCara {
    float dx1 = 0.0f, dy1 = 0.0f, dx2 = 0.0f, dy2 = 0.0f, area = 0.0f;
};

struct PuntoEntero {
    int32_t x = 0, y = 0;
};

// Common arguments: target = pixel (0, 0) of the 16-bit target; pitch in pixels of the target
// and of its depth buffer; texture = 8-bit indices in rows of 256 bytes, w and h powers of two up
// to 256; palette = a row of 256 5:6:5 colours; filter 0 point sampling, f >= 1 filtered texels;
// mode 1 opaque, 2 subtract, 3 and 4 half blend, 5 add; ancha, where given, the same texture
// already widened through the palette (GETexturaAncha, row layout), read in place of both.

// Depth-buffer textured polygons. False for a back face, a mode without a writer or a vertex
// count outside 3..32.
bool RasterizaPoligonoTexturaZ(uint32_t n, const VerticePantalla* v, const CoordTextura* c, uint16_t* destino,
                               int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                               int32_t filtro, int32_t modo, uint32_t* zbuffer, const uint16_t* ancha = nullptr);
bool RasterizaPoligonoTexturaZIndirecto(uint32_t n, const VerticePantalla* const* v, const CoordTextura* const* c,
                                        uint16_t* destino, int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                        const uint16_t* paleta, int32_t filtro, int32_t modo, uint32_t* zbuffer,
                                        const uint16_t* ancha = nullptr);
// Tests depth but never writes it.
bool RasterizaPoligonoTexturaZTest(uint32_t n, const VerticePantalla* v, const CoordTextura* c, uint16_t* destino,
                                   int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                                   int32_t filtro, int32_t modo, uint32_t* zbuffer);
// The opposite winding; the depth word carries the depth only.
bool RasterizaPoligonoTexturaZInverso(uint32_t n, const VerticePantalla* v, const CoordTextura* c, uint16_t* destino,
                                      int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                      const uint16_t* paleta, int32_t filtro, int32_t modo, uint32_t* zbuffer);

// Depth-buffer triangles drawn opaque by their own loop.
bool RasterizaTrianguloTexturaZ(const VerticePantalla* const* v, const CoordTextura* const* c, uint16_t* destino,
                                int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                                int32_t noUsado, uint32_t* zbuffer, const uint16_t* ancha = nullptr);
bool RasterizaTrianguloTexturaZFiltrado(const VerticePantalla* const* v, const CoordTextura* const* c,
                                        uint16_t* destino, int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                        const uint16_t* paleta, int32_t filtro, uint32_t* zbuffer,
                                        const uint16_t* ancha = nullptr);

// Face-record polygons and triangles: no facing test, no depth, opaque. The face's deltas are
// rescaled in place, so the record must be prepared again before each call.
void RasterizaPoligonoTextura(uint32_t n, const VerticePantalla* const* v, const CoordTextura* const* c,
                              uint16_t* destino, int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                              const uint16_t* paleta, DeltasCara* cara, float* dx2Cara, float area, int32_t noUsado,
                              const uint16_t* ancha = nullptr);
void RasterizaPoligonoTexturaFiltrado(uint32_t n, const VerticePantalla* const* v, const CoordTextura* const* c,
                                      uint16_t* destino, int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                      const uint16_t* paleta, DeltasCara* cara, float* dx2Cara, float area,
                                      int32_t filtro, const uint16_t* ancha = nullptr);
void RasterizaTrianguloTextura(const VerticePantalla* const* v, const CoordTextura* const* c, uint16_t* destino,
                               int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                               DeltasCara* cara, float* dx2Cara, float area, int32_t noUsado,
                               const uint16_t* ancha = nullptr);
void RasterizaTrianguloTexturaFiltrado(const VerticePantalla* const* v, const CoordTextura* const* c, uint16_t* destino,
                                       int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                       const uint16_t* paleta, DeltasCara* cara, float* dx2Cara, float area,
                                       int32_t filtro, const uint16_t* ancha = nullptr);

// Flat colour over the depth buffer. Policy 0 writes the word, 1 empties the entry and draws
// nothing, 2 tests only, 3 the depth-bits writer. False also for a policy outside 0..3.
bool RasterizaPoligonoColorZ(uint32_t n, const VerticePantalla* v, uint16_t* destino, int32_t pitch, int32_t color,
                             int32_t modo, uint32_t* zbuffer, int32_t politica);
// Opaque silhouettes at the constant depth PROF_FONDO_Z: only farther entries take them.
bool RasterizaPoligonoColorZFondo(uint32_t n, const VerticePantalla* v, uint16_t* destino, int32_t pitch, int32_t color,
                                  uint32_t* zbuffer);
bool RasterizaPoligonoColorZFondoIndirecto(uint32_t n, const VerticePantalla* const* v, uint16_t* destino,
                                           int32_t pitch, int32_t color, uint32_t* zbuffer);

// Over an optional 16-bit depth image (same pitch as the target); float depths in the vertices.
// bandas: the texture is stored in bands of 8 rows.
void RasterizaPoligonoTexturaProf(uint32_t n, const VerticePantalla* v, const CoordTextura* c, uint16_t* destino,
                                  int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                                  uint8_t bandas, int32_t filtro, int32_t modo, uint16_t* imagenProf);
void RasterizaPoligonoTexturaProfCombinado(uint32_t n, const VerticeCompleto* v, uint16_t* destino, int32_t pitch,
                                           const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                                           uint8_t bandas, int32_t filtro, int32_t modo, uint16_t* imagenProf);
void RasterizaPoligonoColorProf(uint32_t n, const VerticePantalla* v, uint16_t* destino, int32_t pitch, int32_t color,
                                int32_t modo, uint16_t* imagenProf, uint8_t escribe);
void RasterizaPoligonoColorProfIndirecto(uint32_t n, const VerticePantalla* const* v, uint16_t* destino, int32_t pitch,
                                         int32_t color, int32_t modo, uint16_t* imagenProf, uint8_t escribe);
// Opaque colour and depth where the depth test passes; the gradients come from the last vertex
// whose mark is 0 (vertex 0 when none). Needs a depth image.
void RasterizaPoligonoColorProfMarcado(uint32_t n, const VerticeCompleto* v, uint16_t* destino, int32_t pitch,
                                       int32_t color, int32_t modo, uint16_t* imagenProf, uint8_t escribe);

// Integer vertices into an 8-bit target (pitch in bytes).
void RasterizaPoligonoEntero8(uint32_t n, const PuntoEntero* v, uint8_t* destino, int32_t pitch, uint8_t color);
