// The demo's items on the ground: a small picture of each kind, as the tilted view sees it lying
// there, and the one-sequence animation that shows it.
#include "ConstructorDatos/GrlObjetosSuelo.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <cmath>
#include <cstdlib>

namespace {

// Draws the items that lie on the ground as small indexed pictures and writes them with their
// animations. The drawing functions paint on a Lienzo, later shapes covering earlier ones, and
// return its image; kFiguras ties them to item names. EscribeObjetosSuelo walks that table to
// write one .AN2 text per item and a single SUELO.GRL with all the pictures, while FigurasSuelo
// and AnimadorSuelo give callers the names and the matching animator text. The values below are
// pixel values that index the rows of Paleta.
enum : uint8_t {
    NADA = 0,
    NEGRO = 1,
    ACERO = 2,
    BRILLO = 3,
    MADERA = 4,
    OSCURA = 5,
    ROJO = 6,
    BLANCO = 7,
    VERDE = 8,
    OLIVA = 9,
    ORO = 10,
    PAPEL = 11,
    TINTA = 12,
    CAQUI = 13,
    NARANJA = 14,
    AZUL = 15
};

PaletaGrl Paleta() {
    // Sixteen rows, one for each enum value in the same order: ROJO is 6 and takes {200, 30, 30}.
    // Inserting a colour in only one of the two lists would shift the colours of the values after
    // it.
    const uint8_t colores[][3] = {{0, 0, 0},     {20, 20, 22},    {120, 126, 134}, {210, 216, 224},
                                  {150, 96, 48}, {92, 56, 26},    {200, 30, 30},   {245, 245, 240},
                                  {40, 150, 60}, {84, 96, 52},    {235, 190, 40},  {236, 228, 200},
                                  {60, 60, 110}, {170, 150, 100}, {250, 140, 30},  {90, 160, 230}};
    return PaletaGrlDeColores("SUELO", colores, sizeof colores / sizeof colores[0]);
}

// A canvas around one image, with its origin at the top left and y growing downwards. The
// constructor sizes the pixel buffer to ancho * alto; the shape methods then draw in call order
// without blending, so the last shape over a pixel decides it.
struct Lienzo {
    ImagenGrl im;
    Lienzo(const std::string& nombre, int32_t ancho, int32_t alto) {
        im.nombre = nombre;
        im.ancho = ancho, im.alto = alto;
        // The item lies on its point: the picture's centre, a little low.
        im.puntoX = ancho / 2, im.puntoY = alto * 2 / 3;
        im.indices.assign(size_t(ancho) * size_t(alto), NADA);
    }
    // The shapes write through here, and points outside the picture are dropped, so a shape may
    // run past an edge without touching other memory.
    void P(int32_t x, int32_t y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < im.ancho && y < im.alto) im.indices[size_t(y) * size_t(im.ancho) + size_t(x)] = c;
    }
    // A box filled with c inside a one-pixel frame of borde (inclusive corners).
    void Caja(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c, uint8_t borde = NEGRO) {
        // A box one or two pixels thick has no interior and shows only borde, so thin parts need
        // Relleno to show their own colour. Corners given in reverse order draw nothing.
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) P(x, y, x == x0 || x == x1 || y == y0 || y == y1 ? borde : c);
    }
    void Relleno(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c) { Caja(x0, y0, x1, y1, c, c); }
    // A thick line between two points.
    void Linea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c, int32_t grosor = 1) {
        // Steps along the longer axis, so the line has no gaps. From (15, 4) to (17, 1) n is 3,
        // and truncating division gives (15, 4), (15, 3), (16, 2) and (17, 1). When both ends
        // coincide n is 0, and the tests below avoid dividing by it while still drawing the point.
        const int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int32_t i = 0; i <= n; ++i) {
            const int32_t x = n ? x0 + (x1 - x0) * i / n : x0, y = n ? y0 + (y1 - y0) * i / n : y0;
            // Thickness grows downwards only, so a vertical line does not get wider; it just gains
            // pixels at its lower end.
            for (int32_t d = 0; d < grosor; ++d) P(x, y + d, c);
        }
    }
    // An ellipse filled with c inside a ring of borde.
    void Elipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t c, uint8_t borde = NEGRO) {
        for (int32_t y = -ry; y <= ry; ++y)
            for (int32_t x = -rx; x <= rx; ++x) {
                // d places the pixel against the full ellipse and di against one with both radii a
                // pixel smaller; inside the first but outside the second is ring. With radius 1
                // the inner radius is 0, and 1e-9 keeps that division defined: for radii 1 and 1
                // the centre gets c and its four direct neighbours get borde. Both radii must be
                // at least 1.
                const double d = double(x * x) / double(rx * rx) + double(y * y) / double(ry * ry);
                if (d > 1.0) continue;
                const double di = double(x * x) / double((rx - 1) * (rx - 1) + 1e-9) +
                                  double(y * y) / double((ry - 1) * (ry - 1) + 1e-9);
                P(cx + x, cy + y, di > 1.0 ? borde : c);
            }
    }
};

using Dibujo = ImagenGrl (*)(const std::string&);

ImagenGrl Llave(const std::string& n) {
    Lienzo l(n, 20, 10);
    // NADA inside an ORO ring leaves the bow of the key open. The shaft fills rows 4 and 5, and
    // the two teeth hang from row 6.
    l.Elipse(4, 5, 4, 4, NADA, ORO);
    l.Linea(8, 4, 18, 4, ORO, 2);
    l.Relleno(14, 6, 15, 8, ORO), l.Relleno(17, 6, 18, 7, ORO);
    return l.im;
}

ImagenGrl Botiquin(const std::string& n) {
    Lienzo l(n, 20, 16);
    l.Caja(0, 3, 19, 15, BLANCO, ACERO);
    l.Caja(6, 0, 13, 3, NADA, ACERO);
    l.Relleno(8, 6, 11, 13, ROJO), l.Relleno(5, 8, 14, 10, ROJO);
    return l.im;
}

ImagenGrl Ganzua(const std::string& n) {
    Lienzo l(n, 18, 8);
    l.Relleno(0, 3, 5, 5, MADERA);
    l.Linea(6, 4, 15, 4, BRILLO), l.Linea(15, 4, 17, 1, BRILLO);
    return l.im;
}

ImagenGrl Prismaticos(const std::string& n) {
    Lienzo l(n, 18, 12);
    l.Caja(1, 2, 7, 11, OSCURA), l.Caja(10, 2, 16, 11, OSCURA);
    l.Relleno(7, 5, 10, 7, NEGRO);
    l.Elipse(4, 2, 3, 1, AZUL), l.Elipse(13, 2, 3, 1, AZUL);
    return l.im;
}

ImagenGrl Silbato(const std::string& n) {
    Lienzo l(n, 14, 8);
    l.Elipse(4, 4, 4, 3, BRILLO, ACERO);
    l.Relleno(7, 2, 13, 4, BRILLO);
    l.P(3, 3, NEGRO);
    return l.im;
}

ImagenGrl Soplete(const std::string& n) {
    Lienzo l(n, 22, 14);
    l.Caja(1, 3, 9, 13, ROJO);
    l.Relleno(3, 1, 6, 2, ACERO);
    l.Linea(6, 2, 18, 2, ACERO, 2);
    l.Relleno(18, 0, 21, 4, NARANJA);
    return l.im;
}

ImagenGrl Botella(const std::string& n) {
    Lienzo l(n, 22, 9);
    l.Elipse(8, 4, 7, 4, VERDE);
    l.Relleno(15, 3, 20, 5, VERDE);
    l.Relleno(20, 3, 21, 5, MADERA);
    l.Linea(4, 2, 10, 2, BRILLO);
    return l.im;
}

ImagenGrl Lata(const std::string& n) {
    Lienzo l(n, 14, 14);
    l.Caja(1, 4, 12, 13, ROJO);
    l.Relleno(2, 7, 11, 9, BLANCO);
    // Drawn last because the lid spans rows 1 to 5 and must cover the can's top edge on row 4.
    l.Elipse(6, 3, 6, 2, BRILLO, ACERO);
    return l.im;
}

ImagenGrl ComidaPeces(const std::string& n) {
    Lienzo l(n, 14, 12);
    l.Caja(1, 2, 12, 11, AZUL);
    l.Relleno(4, 5, 9, 7, NARANJA), l.P(10, 6, NARANJA);
    return l.im;
}

ImagenGrl Jeringuilla(const std::string& n) {
    Lienzo l(n, 24, 8);
    l.Relleno(0, 2, 1, 6, ACERO);
    l.Linea(2, 4, 5, 4, ACERO);
    l.Caja(6, 2, 16, 6, AZUL, ACERO);
    l.Linea(17, 4, 23, 4, BRILLO);
    return l.im;
}

ImagenGrl Tenazas(const std::string& n) {
    Lienzo l(n, 20, 14);
    l.Linea(2, 1, 18, 12, ROJO, 2), l.Linea(2, 12, 18, 1, ROJO, 2);
    l.Linea(12, 5, 18, 1, ACERO, 2), l.Linea(12, 8, 18, 12, ACERO, 2);
    l.Elipse(10, 6, 2, 2, ACERO);
    return l.im;
}

ImagenGrl Pala(const std::string& n) {
    Lienzo l(n, 28, 12);
    l.Relleno(0, 4, 3, 7, OSCURA);
    l.Linea(3, 5, 17, 5, MADERA, 2);
    l.Caja(17, 1, 26, 10, ACERO, OSCURA);
    return l.im;
}

ImagenGrl Trapo(const std::string& n) {
    Lienzo l(n, 18, 12);
    l.Elipse(8, 6, 8, 5, PAPEL, CAQUI);
    l.Linea(3, 5, 13, 8, CAQUI), l.Linea(5, 3, 9, 9, CAQUI);
    return l.im;
}

ImagenGrl Mochila(const std::string& n) {
    Lienzo l(n, 18, 18);
    l.Caja(2, 3, 15, 17, OLIVA);
    l.Caja(2, 3, 15, 8, CAQUI, OLIVA);
    l.Linea(5, 0, 5, 3, OSCURA), l.Linea(12, 0, 12, 3, OSCURA);
    l.Relleno(8, 8, 9, 10, ACERO);
    return l.im;
}

ImagenGrl Caja(const std::string& n) {
    Lienzo l(n, 24, 20);
    l.Caja(0, 0, 23, 19, MADERA, OSCURA);
    for (int32_t y = 5; y < 19; y += 5) l.Linea(1, y, 22, y, OSCURA);
    l.Linea(1, 1, 22, 18, OSCURA);
    return l.im;
}

ImagenGrl CajaFuerte(const std::string& n) {
    Lienzo l(n, 22, 24);
    l.Caja(0, 0, 21, 23, ACERO);
    l.Caja(3, 3, 18, 20, OSCURA, NEGRO);
    l.Elipse(10, 11, 4, 4, BRILLO);
    l.P(10, 11, NEGRO);
    return l.im;
}

ImagenGrl Espejo(const std::string& n) {
    Lienzo l(n, 16, 16);
    l.Relleno(7, 11, 8, 15, MADERA);
    l.Elipse(7, 6, 6, 6, AZUL, MADERA);
    l.Linea(4, 4, 7, 2, BLANCO);
    return l.im;
}

ImagenGrl Cepo(const std::string& n, bool abierto) {
    // Both states share the canvas size, and with it the anchor point, as well as the outer ring,
    // so the two pictures line up when one replaces the other.
    Lienzo l(n, 22, 16);
    l.Elipse(11, 8, 10, 7, NADA, ACERO);
    if (abierto) {
        // Open jaws: teeth all round the ring.
        for (int32_t i = 0; i < 12; ++i) {
            // Twelve teeth, 30 degrees apart, each running inwards from an ellipse of radii 9 and
            // 6 to one of 6 and 4. For i = 0 that is (20, 8) to (17, 8). The casts cut towards
            // zero, so the offsets shrink towards the centre.
            const double a = i * 3.14159265 / 6;
            l.Linea(11 + int32_t(9 * std::cos(a)), 8 + int32_t(6 * std::sin(a)), 11 + int32_t(6 * std::cos(a)),
                    8 + int32_t(4 * std::sin(a)), BRILLO);
        }
        l.Elipse(11, 8, 3, 2, OSCURA);
    } else {
        // Shut: the jaws meet across the middle.
        l.Linea(2, 8, 20, 8, ACERO, 2);
        for (int32_t x = 4; x < 19; x += 3) l.Linea(x, 6, x + 1, 10, BRILLO);
    }
    return l.im;
}
// These wrappers fix the state, since a Dibujo takes only the name and Cepo itself would not fit
// in the table.
ImagenGrl CepoCerrado(const std::string& n) { return Cepo(n, false); }
ImagenGrl CepoAbierto(const std::string& n) { return Cepo(n, true); }

ImagenGrl Ampolla(const std::string& n) {
    Lienzo l(n, 12, 8);
    l.Elipse(5, 4, 5, 3, VERDE, BRILLO);
    l.Relleno(10, 3, 11, 5, BRILLO);
    return l.im;
}

ImagenGrl Arpon(const std::string& n) {
    Lienzo l(n, 34, 10);
    l.Relleno(0, 4, 8, 7, MADERA);
    l.Linea(8, 4, 26, 4, ACERO, 2);
    l.Linea(26, 5, 33, 5, BRILLO), l.Linea(30, 2, 33, 5, BRILLO), l.Linea(30, 8, 33, 5, BRILLO);
    return l.im;
}

ImagenGrl Bazooka(const std::string& n) {
    Lienzo l(n, 36, 12);
    l.Caja(0, 2, 35, 8, OLIVA);
    l.Relleno(12, 9, 14, 11, OSCURA), l.Relleno(20, 9, 22, 11, OSCURA);
    l.Elipse(34, 5, 1, 3, NEGRO, NEGRO);
    return l.im;
}

ImagenGrl BombaGas(const std::string& n) {
    Lienzo l(n, 12, 16);
    l.Caja(1, 3, 10, 15, ACERO);
    l.Relleno(2, 7, 9, 9, VERDE);
    l.Relleno(4, 0, 7, 2, NEGRO);
    return l.im;
}

ImagenGrl Lanzallamas(const std::string& n) {
    Lienzo l(n, 30, 18);
    l.Caja(0, 1, 6, 16, OLIVA), l.Caja(7, 1, 13, 16, OLIVA);
    l.Linea(13, 12, 22, 8, NEGRO);
    l.Linea(22, 8, 29, 5, ACERO, 2);
    l.P(29, 4, NARANJA), l.P(29, 7, NARANJA);
    return l.im;
}

ImagenGrl Mina(const std::string& n) {
    Lienzo l(n, 22, 14);
    l.Elipse(10, 7, 10, 6, OLIVA);
    l.Elipse(10, 6, 4, 2, ACERO);
    l.P(10, 6, NEGRO);
    return l.im;
}

ImagenGrl Molotov(const std::string& n) {
    Lienzo l(n, 22, 10);
    l.Elipse(8, 5, 7, 4, MADERA, VERDE);
    l.Relleno(15, 4, 18, 6, VERDE);
    l.Relleno(19, 2, 21, 8, PAPEL);
    l.P(21, 1, NARANJA), l.P(20, 0, NARANJA);
    return l.im;
}

ImagenGrl Tirachinas(const std::string& n) {
    Lienzo l(n, 16, 16);
    // Two lines side by side make the handle two pixels wide, because a vertical Linea does not
    // widen with grosor.
    l.Linea(7, 15, 7, 8, MADERA, 1), l.Linea(8, 15, 8, 8, MADERA, 1);
    l.Linea(7, 8, 2, 1, MADERA), l.Linea(8, 8, 13, 1, MADERA);
    l.Linea(2, 1, 13, 1, OSCURA);
    return l.im;
}

ImagenGrl TrampaFoso(const std::string& n) {
    Lienzo l(n, 20, 14);
    // A rolled camouflage net and its stakes.
    l.Elipse(9, 8, 9, 5, CAQUI, OLIVA);
    for (int32_t x = 3; x < 17; x += 4) l.Linea(x, 4, x + 3, 12, OLIVA);
    l.Linea(15, 0, 18, 6, MADERA), l.Linea(17, 0, 19, 6, MADERA);
    return l.im;
}

ImagenGrl CajaGranadas(const std::string& n) {
    Lienzo l(n, 24, 18);
    l.Caja(0, 4, 23, 17, MADERA, OSCURA);
    // Centred on the crate's top edge, row 4, at x = 4, 10 and 16, so each covers rows 1 to 7.
    // Drawn before the crate, their lower halves would be hidden by it.
    for (int32_t x = 4; x < 22; x += 6) l.Elipse(x, 4, 2, 3, OLIVA);
    return l.im;
}

ImagenGrl CajaBotellas(const std::string& n) {
    Lienzo l(n, 24, 18);
    l.Caja(0, 4, 23, 17, MADERA, OSCURA);
    for (int32_t x = 3; x < 22; x += 4) l.Relleno(x, 0, x + 1, 5, VERDE);
    return l.im;
}

// A sheet of paper with written lines; "color" marks the kind of document.
ImagenGrl Papel(const std::string& n, uint8_t color) {
    Lienzo l(n, 16, 12);
    l.Caja(0, 0, 15, 11, PAPEL, CAQUI);
    // Text lines on rows 3, 5, 7 and 9. The colour mark comes afterwards and covers the last two
    // pixels of the first line, at columns 11 and 12.
    for (int32_t y = 3; y < 10; y += 2) l.Linea(2, y, 12, y, TINTA);
    l.Relleno(11, 1, 14, 3, color);
    return l.im;
}
// Only the mark's colour tells these four papers apart; each wrapper fixes it to fit the Dibujo
// signature.
ImagenGrl DocsEnigma(const std::string& n) { return Papel(n, AZUL); }
ImagenGrl SantoYSena(const std::string& n) { return Papel(n, ROJO); }
ImagenGrl CodigosRadio(const std::string& n) { return Papel(n, VERDE); }
ImagenGrl Pista(const std::string& n) { return Papel(n, NARANJA); }

ImagenGrl MapaInv(const std::string& n) {
    Lienzo l(n, 18, 12);
    l.Caja(0, 0, 17, 11, PAPEL, CAQUI);
    l.Elipse(6, 6, 4, 3, VERDE, VERDE);
    l.Relleno(11, 2, 15, 5, AZUL);
    l.Linea(2, 10, 15, 1, ROJO);
    return l.im;
}

ImagenGrl Libro(const std::string& n) {
    Lienzo l(n, 16, 14);
    l.Caja(0, 0, 15, 13, ROJO, OSCURA);
    l.Linea(3, 0, 3, 13, OSCURA);
    l.Relleno(6, 4, 12, 5, ORO);
    return l.im;
}

ImagenGrl Muneco(const std::string& n) {
    Lienzo l(n, 14, 22);
    l.Elipse(7, 4, 3, 3, CAQUI);
    l.Caja(3, 7, 10, 15, OLIVA);
    l.Linea(1, 8, 3, 13, OLIVA), l.Linea(12, 8, 10, 13, OLIVA);
    l.Relleno(4, 16, 5, 21, OSCURA), l.Relleno(8, 16, 9, 21, OSCURA);
    l.Relleno(10, 10, 11, 11, ACERO); // the winding key
    return l.im;
}

ImagenGrl CajaOro(const std::string& n) {
    Lienzo l(n, 20, 16);
    l.Caja(0, 3, 19, 15, ORO, OSCURA);
    // The lid is painted over rows 0 to 5, hiding the box's own top edge on row 3, and the lock
    // then starts on the lid's lower edge.
    l.Caja(0, 0, 19, 5, ORO, OSCURA);
    l.Relleno(9, 5, 10, 8, NEGRO);
    return l.im;
}

ImagenGrl MonoOro(const std::string& n) {
    Lienzo l(n, 16, 20);
    l.Elipse(8, 5, 4, 4, ORO);
    l.Elipse(3, 4, 1, 1, ORO), l.Elipse(13, 4, 1, 1, ORO);
    l.Elipse(8, 13, 5, 6, ORO);
    l.P(6, 4, NEGRO), l.P(10, 4, NEGRO);
    return l.im;
}

ImagenGrl Generico(const std::string& n) {
    Lienzo l(n, 16, 14);
    l.Caja(0, 2, 15, 13, CAQUI, OSCURA);
    l.Linea(7, 2, 7, 13, MADERA), l.Linea(0, 7, 15, 7, MADERA);
    return l.im;
}

ImagenGrl Chichinabo(const std::string& n) {
    Lienzo l(n, 12, 12);
    l.Elipse(5, 6, 5, 5, ROJO, ORO);
    l.P(4, 4, BLANCO);
    return l.im;
}

ImagenGrl Enigma(const std::string& n) {
    Lienzo l(n, 22, 18);
    l.Caja(0, 0, 21, 17, MADERA, OSCURA);
    for (int32_t y = 8; y < 16; y += 3)
        for (int32_t x = 2; x < 20; x += 3) l.P(x, y, BLANCO);
    for (int32_t x = 4; x < 18; x += 5) l.Relleno(x, 2, x + 2, 5, ACERO);
    return l.im;
}

// One item of the ground set. nombre serves as the picture name, as part of the .AN2 file name and
// as the key that callers pass, so renaming an item affects all three.
struct Figura {
    const char* nombre;
    Dibujo dibujo;
    Dibujo abierto; // a second look ("CERRADO" first, then "ABIERTO"); null for one
};

// One row is enough to add an item: its picture, animation file and entry in FigurasSuelo come
// from this table, in its order. Names must be unique, since BuscaFigura returns the first match
// and a repeated name would write the same .AN2 file twice.
const Figura kFiguras[] = {
    {"LLAVE", Llave, nullptr},
    {"BOTIQUIN", Botiquin, nullptr},
    {"GANZUA", Ganzua, nullptr},
    {"PRISMATICOS", Prismaticos, nullptr},
    {"SILBATO", Silbato, nullptr},
    {"SOPLETE", Soplete, nullptr},
    {"BOTELLA", Botella, nullptr},
    {"COMIDA_PECES", ComidaPeces, nullptr},
    {"JERINGUILLA", Jeringuilla, nullptr},
    {"TENAZAS", Tenazas, nullptr},
    {"PALA", Pala, nullptr},
    {"TRAPO", Trapo, nullptr},
    {"MOCHILA", Mochila, nullptr},
    {"CAJA", Caja, nullptr},
    {"CAJAFUERTE", CajaFuerte, nullptr},
    {"ESPEJO", Espejo, nullptr},
    {"CEPO", CepoCerrado, CepoAbierto},
    {"AMPOLLA", Ampolla, nullptr},
    {"ARPON", Arpon, nullptr},
    {"BAZOOKA", Bazooka, nullptr},
    {"BOMBAGAS", BombaGas, nullptr},
    {"LANZALLAMAS", Lanzallamas, nullptr},
    {"LATA", Lata, nullptr},
    {"MINACC", Mina, nullptr},
    {"MOLOTOV", Molotov, nullptr},
    {"TIRACHINAS", Tirachinas, nullptr},
    {"TRAMPA_FOSO", TrampaFoso, nullptr},
    {"CAJA_GRANADAS", CajaGranadas, nullptr},
    {"CAJA_BOTELLAS", CajaBotellas, nullptr},
    {"DOCS_ENIGMA", DocsEnigma, nullptr},
    {"SANTO_Y_SENA", SantoYSena, nullptr},
    {"CODIGOS_RADIO", CodigosRadio, nullptr},
    {"MAPA_INV", MapaInv, nullptr},
    {"LIBRO_CLAVES", Libro, nullptr},
    {"MUNECO", Muneco, nullptr},
    {"PISTA", Pista, nullptr},
    {"CAJA_ORO", CajaOro, nullptr},
    {"MONO_ORO", MonoOro, nullptr},
    {"GENERICO", Generico, nullptr},
    {"CHICHINABO", Chichinabo, nullptr},
    {"ENIGMA", Enigma, nullptr},
};

const Figura* BuscaFigura(const std::string& nombre) {
    for (const Figura& f : kFiguras)
        if (nombre == f.nombre) return &f;
    return nullptr;
}

std::string TextoAnimacion(const Figura& f) {
    const std::string n = f.nombre;
    // The frame names must equal the image names given in EscribeObjetosSuelo. LLAVE gets one
    // sequence, SUELO, showing LLAVE; CEPO gets CERRADO showing CEPO and ABIERTO showing
    // CEPO_ABIERTO.
    if (!f.abierto)
        return "[ .LIBRERIA \"SUELO.GRL\"\r\n  .SECUENCIAS ( [ .NOMBRE \"SUELO\" .FRAMES ( ( \"" + n +
               "\" ) ) ] )\r\n]\r\n";
    return "[ .LIBRERIA \"SUELO.GRL\"\r\n  .SECUENCIAS ( [ .NOMBRE \"CERRADO\" .FRAMES ( ( \"" + n +
           "\" ) ) ]\r\n    [ .NOMBRE \"ABIERTO\" .FRAMES ( ( \"" + n + "_ABIERTO\" ) ) ] )\r\n]\r\n";
}

int EscribeObjetosSuelo(const std::string& dir) {
    std::vector<ImagenGrl> imagenes;
    bool ok = true;
    for (const Figura& f : kFiguras) {
        imagenes.push_back(f.dibujo(f.nombre));
        if (f.abierto) imagenes.push_back(f.abierto(std::string(f.nombre) + "_ABIERTO"));
        // The write stands before && ok so that short-circuiting cannot skip it: after one failure
        // the remaining files are still tried, while ok stays false.
        ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/SUELO_" + f.nombre + ".AN2", TextoAnimacion(f)) && ok;
    }
    const std::vector<uint8_t> grl = EscribeGrl({Paleta()}, imagenes);
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/GRL/SUELO.GRL", grl.data(), grl.size()) && ok;
    return ok ? 0 : 1;
}

const bool g_paso = RegistraPasoDemo({"items on the ground", 52, EscribeObjetosSuelo});

} // namespace

const std::vector<std::string>& FigurasSuelo() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid and later calls copy nothing.
    static const std::vector<std::string> v = [] {
        std::vector<std::string> r;
        for (const Figura& f : kFiguras) r.push_back(f.nombre);
        return r;
    }();
    return v;
}

std::string AnimadorSuelo(const std::string& figura) {
    // An unknown name gives an empty text instead of a reference to an animation outside the
    // table. For LLAVE the result names SUELO_LLAVE.AN2, the file that EscribeObjetosSuelo writes;
    // the two name patterns must change together.
    if (!BuscaFigura(figura)) return {};
    return ".ANIMADOR ( Animador2d [ .VOL ( Cilindro [ .RADIO 8 .ALTURA 6 ] ) .ANI SUELO_" + figura + ".AN2 ] )";
}
