// The drawing area: a clipped rectangle of a 16-bit surface that every 2D primitive draws into,
// in coordinates local to the rectangle.
#pragma once

#include "LibreriaGrafica/PixelesRGB565.h"

#include <cstdint>

class GEBitmap;
class GEBitmapPlano;
class GEElementoGrafico;
class GEFuente;
class GELectorFondo;
class GEPaleta;
class GESuperficie;
struct GEInfoMaterial;
struct ParamRellenoPoligono;

// A polygon vertex in pixels of the area.
struct GEVerticeArea {
    float x = 0.0f;
    float y = 0.0f;
};

// Texture coordinates of a polygon vertex: texels times 65536; w is not read.
struct GECoordTexturaArea {
    float u = 0.0f;
    float v = 0.0f;
    float w = 1.0f;
};

struct GERectangulo {
    int32_t x = 0;
    int32_t y = 0;
    int32_t ancho = 0;
    int32_t alto = 0;
};

// Columns and rows cut from a rectangle's left and top by clipping.
struct GEDesplazamiento {
    int32_t dx = 0;
    int32_t dy = 0;
};

class GEAreaDibujo {
public:
    GEAreaDibujo() = default;
    ~GEAreaDibujo() { superficie = nullptr; }

    int Init(GESuperficie* s);
    int InitRect(GESuperficie* s, const GERectangulo& r);
    int InitSubArea(const GEAreaDibujo& padre, const GERectangulo& r);

    // Clips r (area coordinates) to the area: out in surface coordinates. False when empty.
    bool Clip(GERectangulo& out, GEDesplazamiento& desp, const GERectangulo& r) const;
    uint16_t GetColor(int32_t r, int32_t g, int32_t b) const;
    // 0x00BBGGRR, red in the low byte.
    uint16_t GetColorRGB(uint32_t rgb) const;
    uint32_t GetOutcode(int32_t x, int32_t y) const;

    void FillRect(const GERectangulo& r, uint16_t color, ModoDibujo modo);
    void FillFuera(const GERectangulo& r, uint16_t color, ModoDibujo modo);
    void PutPixel(int32_t x, int32_t y, uint16_t color, ModoDibujo modo);
    void DrawLineaH(int32_t x, int32_t y, int32_t n, uint16_t color, ModoDibujo modo);
    void DrawLineaV(int32_t x, int32_t y, int32_t n, uint16_t color, ModoDibujo modo);
    // The end point is not drawn; always plain stores.
    void DrawLinea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, ModoDibujo modo);
    void DrawRect(const GERectangulo& r, uint16_t color, ModoDibujo modo);
    void DrawMarco(const GERectangulo& r, uint16_t color, int32_t grosor, ModoDibujo modo);
    // Outline of an upright elliptic cylinder of height h (h = 0: a plain ellipse).
    void DrawElipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t h, uint16_t arriba, uint16_t lado,
                    uint16_t abajo, ModoDibujo modo);
    void DrawCirculo(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t h, uint16_t color, ModoDibujo modo);

    // The built-in 8x16 character set. A TAB and three digits R, G, B set the colour of what
    // follows (channel = digit * 255 / 9); a line feed goes back to the area's left edge.
    void DrawCaracterSistema(int32_t x, int32_t y, uint32_t codigo, uint16_t color);
    void DrawTextoSistema(int32_t x, int32_t y, uint16_t color, uint16_t sombra, const char* texto);
    void PrintfSistema(int32_t x, int32_t y, uint16_t color, uint16_t sombra, const char* formato, ...)
        __attribute__((format(printf, 6, 7)));
    // Width in pixels of the widest line of a text in the built-in set, colour escapes skipped.
    static int32_t MideTextoSistema(const char* texto);

    void DrawCaracter(const GEFuente& fuente, int32_t x, int32_t y, uint32_t codigo, uint16_t color, ModoDibujo modo);
    void DrawTexto(const GEFuente& fuente, int32_t x, int32_t y, uint16_t color, const char* texto, ModoDibujo modo);
    void PrintfTexto(const GEFuente& fuente, int32_t x, int32_t y, uint16_t color, ModoDibujo modo, const char* formato,
                     ...) __attribute__((format(printf, 7, 8)));

    // Fills the samples of an element that are not 0 with a colour. tamano is {width, height}.
    void DrawPoligono(float px, float py, float escala, const int32_t* tamano, uint32_t color,
                      GEElementoGrafico* elemento, ModoDibujo modo);
    void DrawPoligonoEntero(int32_t px, int32_t py, const int32_t* tamano, uint32_t color, GEElementoGrafico* elemento,
                            ModoDibujo modo);
    void DrawPoligonoEscalado(float px, float py, float escala, const int32_t* tamano, uint32_t color,
                              GEElementoGrafico* elemento, ModoDibujo modo);
    // Blends every pixel of the area toward the colour by factor (0 to 1). The lock's error code,
    // else the unlock's result.
    int32_t Atenua(float factor, uint32_t color);
    // Images. The common arguments: palette row, palette (null: the image's own), mode, alpha
    // (0-32), an element used as a visibility mask (null: none), the element's level and its
    // sampling factor (1.0: plain rows). Scales of zero or below draw nothing.
    int DrawBitmap(int32_t x, int32_t y, GEBitmap* imagen, int32_t filaPaleta = 0, GEPaleta* paleta = nullptr,
                   ModoDibujo modo = DIBUJO_NORMAL, int32_t alfa = 32, GEElementoGrafico* elemento = nullptr,
                   int32_t nivelElemento = 0, float factorElemento = 1.0f);
    void DrawBitmapEscalado(float x, float y, float escala, GEBitmap* imagen, int32_t filaPaleta = 0,
                            GEPaleta* paleta = nullptr, ModoDibujo modo = DIBUJO_NORMAL, int32_t alfa = 32,
                            GEElementoGrafico* elemento = nullptr, int32_t nivelElemento = 0,
                            float factorElemento = 1.0f);
    // Scale 1.0 draws unscaled at the point rounded down.
    void DrawBitmapZoom(float x, float y, float escala, GEBitmap* imagen, int32_t filaPaleta = 0,
                        GEPaleta* paleta = nullptr, ModoDibujo modo = DIBUJO_NORMAL, int32_t alfa = 32,
                        GEElementoGrafico* elemento = nullptr, int32_t nivelElemento = 0, float factorElemento = 1.0f);
    // The rectangle DrawBitmapZoom would cover, unclipped.
    void DrawBitmap16(float x, float y, float escala, const GEBitmap* imagen, GERectangulo& out) const;
    // Rows shifted sideways by a wave; the uncovered left part takes the fill colour.
    void DrawBitmapZoomEx(float x, float y, float escala, float fase, uint16_t relleno, GEBitmap* imagen,
                          int32_t filaPaleta = 0, GEPaleta* paleta = nullptr, ModoDibujo modo = DIBUJO_NORMAL,
                          int32_t alfa = 32, GEElementoGrafico* elemento = nullptr, int32_t nivelElemento = 0,
                          float factorElemento = 1.0f);
    void DrawBitmapOnda(int32_t x, int32_t y, float fase, uint16_t relleno, GEBitmap* imagen, int32_t filaPaleta = 0,
                        GEPaleta* paleta = nullptr, ModoDibujo modo = DIBUJO_NORMAL, int32_t alfa = 32,
                        GEElementoGrafico* elemento = nullptr, int32_t nivelElemento = 0);
    void DrawBitmapOndaEscalado(float x, float y, float escala, float fase, uint16_t relleno, GEBitmap* imagen,
                                int32_t filaPaleta = 0, GEPaleta* paleta = nullptr, ModoDibujo modo = DIBUJO_NORMAL,
                                int32_t alfa = 32, GEElementoGrafico* elemento = nullptr, int32_t nivelElemento = 0);
    // Convex polygons of 3 to 32 vertices, counter-clockwise on the screen (the other order draws
    // nothing): pixel (c, r) is filled when the point (c + 1, r + 1) lies inside, within the
    // polygon's integer bounding box. Masks are read at origin (ox, oy) of the area, scaled by
    // escala in the zoomed forms; inverso draws where the mask hides instead. A masked row wider
    // than the mask row buffer draws nothing. alfa and the spare words are not used.
    void FillPoligono(int32_t n, const GEVerticeArea* v, uint16_t color, ModoDibujo modo, int32_t alfa = 32);
    void FillPoligonoMascaraDirecta(int32_t n, const GEVerticeArea* v, float ox, float oy, uint16_t color,
                                    GEElementoGrafico* mascara, uint8_t inverso, ModoDibujo modo, int32_t alfa = 32,
                                    int32_t reserva = 0);
    void FillPoligonoMascaraZoom(int32_t n, const GEVerticeArea* v, float ox, float oy, float escala, uint16_t color,
                                 GEElementoGrafico* mascara, uint8_t inverso, ModoDibujo modo, int32_t alfa = 32,
                                 int32_t reserva = 0);
    void FillPoligonoMascara(int32_t n, const GEVerticeArea* v, float ox, float oy, float escala, uint16_t color,
                             GEElementoGrafico* mascara, uint8_t inverso, ModoDibujo modo, int32_t alfa = 32,
                             int32_t reserva = 0);
    // Textured: the material's texels through its palette's first row; filtro non-zero takes
    // filtered texels.
    void FillPoligonoTextura(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c, GEInfoMaterial* textura,
                             uint8_t filtro, ModoDibujo modo, int32_t alfa = 32);
    void FillPoligonoTexturaMascaraDirecta(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                           GEInfoMaterial* textura, float ox, float oy, GEElementoGrafico* mascara,
                                           uint8_t filtro, uint8_t inverso, ModoDibujo modo, int32_t alfa = 32);
    void FillPoligonoTexturaMascaraZoom(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                        GEInfoMaterial* textura, float ox, float oy, float escala,
                                        GEElementoGrafico* mascara, uint8_t filtro, uint8_t inverso, ModoDibujo modo,
                                        int32_t alfa = 32);
    void FillPoligonoTexturado(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c, GEInfoMaterial* textura,
                               float ox, float oy, float escala, GEElementoGrafico* mascara, uint8_t filtro,
                               uint8_t inverso, ModoDibujo modo, int32_t alfa = 32);
    // Repaint the view's background through an alpha texture (texels 0 to 32): offset is the
    // background position of the polygon box's corner; the zoomed forms read the background
    // magnified by escala about origin (ox, oy).
    void FillPoligonoFondo(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c, GEInfoMaterial* alfa,
                           GELectorFondo* vista, float offX, float offY, int32_t reserva = 0);
    void FillPoligonoFondoMascara(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c, GEInfoMaterial* alfa,
                                  GELectorFondo* vista, float offX, float offY, int32_t reserva,
                                  GEElementoGrafico* mascara, int32_t reserva2 = 0);
    void FillPoligonoFondoZoom(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c, GEInfoMaterial* alfa,
                               GELectorFondo* vista, float offX, float offY, float ox, float oy, float escala);
    void FillPoligonoFondoZoomMascara(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                      GEInfoMaterial* alfa, GELectorFondo* vista, float offX, float offY, float ox,
                                      float oy, float escala, GEElementoGrafico* mascara, int32_t reserva = 0);

    // The whole area into a 16-bit image of its size (made when needed; hot spot 0, 0).
    void CapturaBitmap(GEBitmapPlano* imagen);
    // The pixels under r (area coordinates; its size becomes the image's) into a 16-bit image.
    void CapturaRect(GEBitmapPlano* imagen, GERectangulo& r);

    GESuperficie* superficie = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t ancho = 0;
    int32_t alto = 0;

private:
    // Locks the surface for one primitive; null when it cannot be drawn into.
    uint8_t* Bloquea(int32_t& pitch);
    void Desbloquea();
    void EscribeLinea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color);
    void RellenaPoligono(const ParamRellenoPoligono& p);
};

// True when the text at p starts with a colour escape (TAB and three digits); sets the colour.
bool LeeEscapeColor(const char* p, int32_t& r, int32_t& g, int32_t& b);

// Whoever hears of a colour code that the font text drawer refuses (a TAB whose next three
// characters are not all digits 0-9); the drawer draws on in its default colour. Null: nobody.
using AvisoColorTexto = void (*)(const char* texto);
void SetAvisoColorTexto(AvisoColorTexto aviso);
