// The span renderers: every table entry against a per-pixel model over modes, gates, depth
// buffers, texture layouts and filter levels, spans starting and ending on odd pixels; then the
// single cases that the rules name.
#include "LibreriaGrafica/GEEstadoSpan.h"

#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GETexturaAncha.h"
#include "LibreriaGrafica/ReferenciaSpans.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

using namespace refspans;

namespace {

std::string Describe(const Caso& c, const Textura& t) {
    std::ostringstream s;
    s << "fuente " << int(c.fuente) << " puerta " << int(c.puerta) << " op " << c.op << " modo " << c.modo << " filtro "
      << c.filtro << " inicio " << c.inicio << " n " << c.n << " tex " << t.ancho << "x" << t.alto << " u " << c.u
      << " du " << c.du << " v " << c.v << " dv " << c.dv << " z " << c.z << " dz " << c.dz;
    return s.str();
}

// The table entries that must draw this case (the flat pipeline sits in both escribeZ rows).
std::vector<FuncionRenderSpan> Renders(const Caso& c) {
    size_t m = size_t(c.modo - 1), f = size_t(c.filtro != 0);
    switch (c.fuente) {
        case Fuente::Plana:
            switch (c.puerta) {
                case Puerta::Ninguna: return {TablaSpanPlano[m], TablaSpanPlano[m + 10]};
                case Puerta::Z16Prueba: return {TablaSpanPlano[m + 5]};
                case Puerta::Z16Escribe: return {TablaSpanPlano[m + 15]};
                case Puerta::MascaraCero: return {TablaSpanMascara[m]};
                case Puerta::MascaraMarcada: return {TablaSpanMascara[m + 5]};
                case Puerta::Z32: return {TablaSpanZ32Plano[m + 5 * size_t(c.op)]};
                default: return {};
            }
        case Fuente::Fila:
        case Fuente::Bandas: {
            const auto& tabla = c.fuente == Fuente::Fila ? TablaSpanTextura : TablaSpanTexturaBandas;
            switch (c.puerta) {
                case Puerta::Ninguna: return {tabla[m + 10 * f]};
                case Puerta::Z16Escribe: return {tabla[m + 5 + 10 * f]};
                case Puerta::MascaraNo2: return {TablaSpanMascaraTextura[m + 10 * f]};
                case Puerta::MascaraEs2: return {TablaSpanMascaraTextura[m + 5 + 10 * f]};
                case Puerta::Z32: {
                    size_t fila = c.op == 0 ? 0 : c.op == 2 ? 1 : 2;
                    return {TablaSpanZ32Textura[m + 5 + 10 * f + 20 * fila]};
                }
                default: return {};
            }
        }
    }
    return {};
}

// ancha: the texture widened through its palette, or null to read texels and palette.
void Ejecuta(FuncionRenderSpan r, const Caso& c, const Textura& t, Buffers& b, const uint16_t* ancha) {
    GEEstadoSpan& e = EstadoSpan;
    e = GEEstadoSpan{};
    e.pDestino = b.destino.data() + c.inicio;
    e.nPixeles = c.n;
    e.color = c.color * 0x10001u;
    e.pMascara = b.mascara.data();
    e.pZ16 = b.z16.data() + c.inicio;
    e.pZ32 = b.z32.data() + c.inicio;
    e.z = c.z;
    e.dz = c.dz;
    e.dzPar = int32_t(uint32_t(c.dz) * 2);
    if (c.fuente != Fuente::Plana) {
        e.pTexeles = t.texeles.data();
        e.pPaleta = t.paleta.data();
        e.texAncho = t.ancho;
        e.texAlto = t.alto;
        e.du = c.du;
        e.dv = c.dv;
        e.duFila = c.duFila;
        e.dvFila = c.dvFila;
        if (c.fuente == Fuente::Bandas)
            PreparaSpanTexturaBandas(c.filtro, ancha);
        else
            PreparaSpanTextura(c.filtro, ancha);
        e.u = c.u;
        e.v = c.v;
    }
    r();
}

class Generador {
public:
    explicit Generador(uint32_t semilla) : g_(semilla) {}
    int32_t Entre(int64_t a, int64_t b) { return int32_t(std::uniform_int_distribution<int64_t>(a, b)(g_)); }
    uint32_t Palabra() { return uint32_t(g_()); }

    Textura NuevaTextura(int ancho, int alto, bool bandas) {
        Textura t;
        t.ancho = ancho;
        t.alto = alto;
        t.bandas = bandas;
        t.texeles.resize(size_t(256 * alto));
        for (uint8_t& x : t.texeles) x = uint8_t(Palabra());
        t.paleta.resize(256);
        for (uint16_t& p : t.paleta) p = uint16_t(Palabra());
        return t;
    }

    // Buffers with random pixels, and depth entries near, at and away from the span's depths.
    Buffers NuevosBuffers(const Caso& c) {
        Buffers b;
        size_t tam = size_t(c.inicio + std::max(c.n, 0) + 4);
        b.destino.resize(tam);
        for (uint16_t& p : b.destino) p = uint16_t(Palabra());
        b.z16.resize(tam);
        b.z32.resize(tam);
        for (size_t k = 0; k < tam; ++k) {
            int32_t zi = Mas(c.z, int64_t(c.dz) * (int64_t(k) - c.inicio));
            int32_t bajo = zi & 0xFFFF;
            switch (Entre(0, 3)) {
                case 0: bajo = Entre(0, 65535); break;
                case 1: break; // equal: fails
                default: bajo = std::clamp(bajo + Entre(-40, 40), 0, 65535); break;
            }
            b.z16[k] = uint16_t(bajo);
            b.z32[k] = (Palabra() & 0xFFFF0000u) | uint32_t(bajo);
        }
        // Mask positions move by up to 3 bytes a pixel.
        b.mascara.resize(size_t(512 + 3 * std::max(c.n, 0)));
        for (uint8_t& m : b.mascara) m = uint8_t(Entre(0, 2));
        return b;
    }

    void Posiciones(Caso& c) {
        if (c.puerta == Puerta::Z16Prueba || c.puerta == Puerta::Z16Escribe) {
            c.z = Entre(15000, 50000);
            c.dz = Entre(-300, 300);
        } else if (c.puerta == Puerta::Z32) {
            c.z = int32_t((Palabra() & 0xFFFF0000u) | uint32_t(Entre(15000, 50000)));
            c.dz = int32_t((Palabra() & 0x00070000u) | uint32_t(Entre(0, 600))) - 300;
        } else if (c.puerta != Puerta::Ninguna) {
            // Masks are mostly sampled one byte a pixel; a still position takes one sample.
            const int32_t pasos[] = {0x10000, 0, Entre(0x2000, 0x30000), Entre(0x2000, 0x30000)};
            c.z = Entre(0, 0xFFFF);
            c.dz = pasos[Entre(0, 3)];
        }
        c.u = int32_t(Palabra());
        c.v = int32_t(Palabra());
        c.du = Entre(-(4 << 16), 4 << 16);
        c.dv = Entre(-(4 << 16), 4 << 16);
        c.duFila = Entre(-(2 << 16), 2 << 16);
        c.dvFila = Entre(-(2 << 16), 2 << 16);
        c.color = uint16_t(Palabra());
    }

private:
    std::mt19937 g_;
};

// Runs every renderer of the case and the model on the same buffers; compares pixels, depth
// entries and the fields left after the span. A texture is drawn both from its texels and
// palette and widened through the palette. Returns the number of mismatches.
int Compara(const Caso& c, const Textura& t, Generador& gen) {
    int fallos = 0;
    Buffers inicial = gen.NuevosBuffers(c);
    Buffers esperado = inicial;
    uint32_t uFin = 0, vFin = 0;
    Dibuja(c, t, esperado, uFin, vFin);
    std::vector<FuncionRenderSpan> renders = Renders(c);
    if (renders.empty()) ADD_FAILURE() << "no renderer: " << Describe(c, t);
    GETexturaAncha cache;
    std::vector<const uint16_t*> anchas = {nullptr};
    if (c.fuente != Fuente::Plana)
        anchas.push_back(cache.Prepara(t.texeles.data(), t.ancho, t.alto, t.bandas, t.paleta.data(), 1));
    for (const uint16_t* ancha : anchas)
        for (FuncionRenderSpan r : renders) {
            if (!r) {
                ADD_FAILURE() << "empty entry: " << Describe(c, t);
                return 1;
            }
            Buffers b = inicial;
            Ejecuta(r, c, t, b, ancha);
            bool igual = b.destino == esperado.destino && b.z16 == esperado.z16 && b.z32 == esperado.z32 &&
                         b.mascara == inicial.mascara;
            const GEEstadoSpan& e = EstadoSpan;
            int avance = std::max(c.n, 0);
            igual = igual && e.pDestino == b.destino.data() + c.inicio + avance;
            bool emparejada = Emparejada(c);
            igual = igual && e.nPixeles == (emparejada && c.n > 0 ? 0 : c.n);
            if (c.puerta == Puerta::Z16Prueba || c.puerta == Puerta::Z16Escribe)
                igual = igual && e.pZ16 == b.z16.data() + c.inicio + avance;
            if (c.puerta == Puerta::Z32) igual = igual && e.pZ32 == b.z32.data() + c.inicio + avance;
            if (c.puerta != Puerta::Ninguna) igual = igual && e.z == Mas(c.z, int64_t(c.dz) * avance);
            if (c.fuente == Fuente::Fila) igual = igual && uint32_t(e.u) == uFin && uint32_t(e.v) == vFin;
            if (c.fuente == Fuente::Bandas && c.n > 0) {
                uint32_t U = (uFin & 0x3FFF) | (((uFin >> 14) & uint32_t(t.ancho - 1)) << 18);
                uint32_t V =
                    (vFin & 0x3FFF) | (((vFin >> 14) & 7) << 15) | (((vFin >> 17) & uint32_t((t.alto - 1) >> 3)) << 26);
                igual = igual && uint32_t(e.u) == U && uint32_t(e.v) == V;
            }
            if (!igual) {
                ++fallos;
                size_t k = 0;
                while (k < b.destino.size() && b.destino[k] == esperado.destino[k]) ++k;
                ADD_FAILURE() << Describe(c, t) << (ancha ? " widened" : "")
                              << (k < b.destino.size() ? " first pixel differing " : " state differs ") << k;
            }
        }
    return fallos;
}

// Spans are drawn in stretches of 256 pixels: the longest lengths cross one and two boundaries.
const int kLongitudes[] = {-1, 0, 1, 2, 3, 4, 5, 8, 9, 33, 257, 600};

// Runs the check once on each instruction set the processor offers; leaves the widest in use.
template <class F> void EnCadaConjunto(F comprueba) {
    for (int32_t conjunto = 0; conjunto <= ConjuntoSpansMaximo(); conjunto++) {
        SCOPED_TRACE(testing::Message() << "instruction set " << conjunto);
        ASSERT_TRUE(UsaConjuntoSpans(conjunto));
        comprueba();
    }
    UsaConjuntoSpans(ConjuntoSpansMaximo());
}

} // namespace

TEST(GEEstadoSpan, RendersPlanosIgualAlModelo) {
    EnCadaConjunto([] {
        Generador gen(1234);
        Textura nada;
        struct Pipe {
            Puerta puerta;
            int op;
        };
        const Pipe pipes[] = {{Puerta::Ninguna, 0},
                              {Puerta::Z16Prueba, 0},
                              {Puerta::Z16Escribe, 0},
                              {Puerta::MascaraCero, 0},
                              {Puerta::MascaraMarcada, 0},
                              {Puerta::Z32, 0},
                              {Puerta::Z32, 1},
                              {Puerta::Z32, 2},
                              {Puerta::Z32, 3}};
        int fallos = 0;
        for (const Pipe& p : pipes)
            for (int modo = 1; modo <= 5; ++modo)
                for (int inicio = 0; inicio < 4; ++inicio)
                    for (int n : kLongitudes)
                        for (int rep = 0; rep < 3 && fallos < 10; ++rep) {
                            Caso c;
                            c.puerta = p.puerta;
                            c.op = p.op;
                            c.modo = modo;
                            c.inicio = inicio;
                            c.n = n;
                            gen.Posiciones(c);
                            fallos += Compara(c, nada, gen);
                        }
        EXPECT_EQ(fallos, 0);
    });
}

TEST(GEEstadoSpan, RendersTexturadosIgualAlModelo) {
    EnCadaConjunto([] {
        Generador gen(99);
        struct Tam {
            int ancho, alto;
        };
        const Tam tamanos[] = {{64, 64}, {256, 256}, {32, 8}, {1, 16}, {128, 32}};
        struct Pipe {
            Fuente fuente;
            Puerta puerta;
            int op;
        };
        const Pipe pipes[] = {{Fuente::Fila, Puerta::Ninguna, 0},    {Fuente::Fila, Puerta::Z16Escribe, 0},
                              {Fuente::Bandas, Puerta::Ninguna, 0},  {Fuente::Bandas, Puerta::Z16Escribe, 0},
                              {Fuente::Fila, Puerta::MascaraNo2, 0}, {Fuente::Fila, Puerta::MascaraEs2, 0},
                              {Fuente::Fila, Puerta::Z32, 0},        {Fuente::Fila, Puerta::Z32, 2},
                              {Fuente::Fila, Puerta::Z32, 3}};
        int fallos = 0;
        for (const Tam& tam : tamanos)
            for (const Pipe& p : pipes) {
                Textura t = gen.NuevaTextura(tam.ancho, tam.alto, p.fuente == Fuente::Bandas);
                for (int filtro = 0; filtro <= 3; ++filtro)
                    for (int modo = 1; modo <= 5; ++modo)
                        for (int inicio = 0; inicio < 4; ++inicio)
                            for (int n : kLongitudes) {
                                if (fallos >= 10) break;
                                Caso c;
                                c.fuente = p.fuente;
                                c.puerta = p.puerta;
                                c.op = p.op;
                                c.modo = modo;
                                c.filtro = filtro;
                                c.inicio = inicio;
                                c.n = n;
                                gen.Posiciones(c);
                                fallos += Compara(c, t, gen);
                            }
            }
        EXPECT_EQ(fallos, 0);
    });
}

TEST(GEEstadoSpan, PasosCortosDeFilasIgualAlModelo) {
    // Widened row-layout textures looked up eight pixels at a time in two rows held in registers,
    // or sixteen at a time in up to six rows, whole or of 32 columns: steps at and past the limits
    // of the rows crossed and the columns met, both ways, columns wrapping at the width inside a
    // group, positions wrapping at 32 bits, and widths that are not a power of two. Every
    // row-layout pipeline, filtered or not, against the model.
    EnCadaConjunto([] {
        Generador gen(147);
        struct Paso {
            int ancho, alto;
            int32_t u, v, du, dv;
        };
        const Paso pasos[] = {
            {256, 256, 0x10000, 0x20000, 0x13579, 0x2468},   // about 1.2 columns and 1/7 row a pixel
            {256, 256, 0x10000, 0x20000, -0x13579, -0x2468}, // the same backwards
            {64, 64, 0x3F8000, 0x10000, 0x20000, 0x2492},    // the largest steps: 15 columns, 2 rows
            {64, 64, 0x3F8000, 0x10000, -0x20000, -0x2492},  // the same backwards
            {64, 64, 0x3F8000, 0x10000, 0x20001, 0x2493},    // just past them: gathered
            {64, 64, 0x3F8000, 0x10000, 0x8000, 0x3000},     // two rows crossed in eight pixels
            {64, 64, 0x3F8000, 0x10000, -0x28000, 0x1000},   // eighteen columns in eight pixels
            {32, 16, 0x1C0000, 0xF8000, 0x8000, 0x1000},     // columns wrap at 32 within a group
            {32, 16, 0x20000, 0x8000, -0xC000, -0x800},      // wrap through column 0 backwards
            {256, 8, int32_t(0xFFFE0000u), int32_t(0xFFFF8000u), 0x9000, 0x2000}, // 32-bit wrap
            {1, 16, 0, 0x70000, 0x7000, 0x1800},                                  // one column
            {48, 32, 0x100000, 0x40000, 0x11000, 0x900},                          // width not a power of two
            {128, 128, 0x400000, 0x400000, 0, 0},                                 // one texel
            {256, 64, 0x10000, 0x8000, 0x21000, 0x5555},   // sixteen pixels: 32 columns and six rows
            {256, 64, 0x10000, 0x8000, -0x21000, -0x5555}, // the same backwards
            {256, 64, 0x10000, 0x8000, 0x21100, 0x5556},   // just past them: gathered
            {64, 64, 0x300000, 0x3F0000, 0x18000, 0x3000}, // rows wrap at the height within a group
            {64, 64, 0x300000, 0x8000, -0x70000, 0x1000},  // whole rows of 64: any step along them
            {32, 16, 0x100000, 0x8000, 0x50000, 0x800},    // whole rows of 32
        };
        const Puerta puertas[] = {Puerta::Ninguna, Puerta::Z16Escribe, Puerta::MascaraEs2, Puerta::Z32};
        int fallos = 0;
        for (const Paso& p : pasos) {
            Textura t = gen.NuevaTextura(p.ancho, p.alto, false);
            for (Puerta puerta : puertas)
                for (int filtro = 0; filtro <= 2; ++filtro)
                    for (int modo : {1, 2, 3, 5})
                        for (int inicio = 0; inicio < 2; ++inicio)
                            for (int n : {1, 7, 8, 16, 17, 33, 257, 600}) {
                                if (fallos >= 10) break;
                                Caso c;
                                c.fuente = Fuente::Fila;
                                c.puerta = puerta;
                                c.modo = modo;
                                c.filtro = filtro;
                                c.inicio = inicio;
                                c.n = n;
                                gen.Posiciones(c);
                                c.u = p.u;
                                c.v = p.v;
                                c.du = p.du;
                                c.dv = p.dv;
                                // Across the span: a small step and a whole row.
                                c.duFila = 0x100;
                                c.dvFila = 0x10000;
                                fallos += Compara(c, t, gen);
                            }
        }
        EXPECT_EQ(fallos, 0);
    });
}

TEST(GEEstadoSpan, PasosCortosDeBandasIgualAlModelo) {
    // Widened band-layout textures looked up sixteen pixels at a time in blocks of eight columns
    // of one band: steps at and past the limits of the columns met and the bands crossed, both
    // ways, columns wrapping at the width and bands at the height inside a group, positions
    // wrapping at 32 bits. Every band-layout pipeline, filtered or not, against the model.
    EnCadaConjunto([] {
        Generador gen(148);
        struct Paso {
            int ancho, alto;
            int32_t u, v, du, dv;
        };
        const Paso pasos[] = {
            {256, 256, 0x10000, 0x20000, 0x13579, 0x2468},   // about 1.2 columns and 1/7 row a pixel
            {256, 256, 0x10000, 0x20000, -0x13579, -0x2468}, // the same backwards
            {64, 64, 0x100000, 0x70000, 0x21000, 0x8888},    // 32 columns, eight rows: two bands
            {64, 64, 0x100000, 0x70000, -0x21000, -0x8888},  // the same backwards
            {64, 64, 0x100000, 0x70000, 0x21100, 0x8889},    // just past them: gathered
            {64, 64, 0x100000, 0x10000, 0x4000, 0x10000},    // down a column, across bands
            {32, 16, 0x1C0000, 0x68000, 0x8000, 0x1000},     // columns wrap at 32 within a group
            {32, 16, 0x20000, 0xC0000, -0xC000, 0x3000},     // through column 0, bands wrap at 16
            {256, 8, int32_t(0xFFFE0000u), int32_t(0xFFFF8000u), 0x9000, 0x2000}, // 32-bit wrap
            {1, 16, 0, 0x70000, 0x100, 0x1800},                                   // one column
            {128, 128, 0x400000, 0x400000, 0, 0},                                 // one texel
            // Steps whose packed back tap falls a unit short of the step, from whole texels: the
            // back tap lies a texel before the neighbour's centre on every pixel, on every fourth
            // one, on every other one.
            {64, 64, 0x30000, 0x20000, 0x10001, 0x4001},
            {64, 64, 0x30000, 0x20000, 0x4000, 0x4003},
            {64, 64, 0x30000, 0x28000, 0x8003, 0x8000},
        };
        const Puerta puertas[] = {Puerta::Ninguna, Puerta::Z16Escribe};
        int fallos = 0;
        for (const Paso& p : pasos) {
            Textura t = gen.NuevaTextura(p.ancho, p.alto, true);
            for (Puerta puerta : puertas)
                for (int filtro = 0; filtro <= 2; ++filtro)
                    for (int modo : {1, 2, 3, 5})
                        for (int inicio = 0; inicio < 2; ++inicio)
                            for (int n : {1, 15, 16, 17, 33, 257, 600}) {
                                if (fallos >= 10) break;
                                Caso c;
                                c.fuente = Fuente::Bandas;
                                c.puerta = puerta;
                                c.modo = modo;
                                c.filtro = filtro;
                                c.inicio = inicio;
                                c.n = n;
                                gen.Posiciones(c);
                                c.u = p.u;
                                c.v = p.v;
                                c.du = p.du;
                                c.dv = p.dv;
                                // Across the span: a small step and a whole row.
                                c.duFila = 0x100;
                                c.dvFila = 0x10000;
                                fallos += Compara(c, t, gen);
                            }
        }
        EXPECT_EQ(fallos, 0);
    });
}

namespace {

// Draws a flat span of n pixels with the given renderer over dest, starting at pixel inicio.
void SpanPlano(FuncionRenderSpan r, std::vector<uint16_t>& dest, int inicio, int n, uint16_t color) {
    EstadoSpan = GEEstadoSpan{};
    EstadoSpan.pDestino = dest.data() + inicio;
    EstadoSpan.nPixeles = n;
    EstadoSpan.color = color * 0x10001u;
    r();
}

// A row-layout texture of W x H whose texel (x, y) has index x + y (palette: index -> pixel).
Textura TexturaDeIndices(int ancho, int alto, bool bandas) {
    Textura t;
    t.ancho = ancho;
    t.alto = alto;
    t.bandas = bandas;
    t.texeles.assign(size_t(256 * alto), 0);
    t.paleta.resize(256);
    for (int i = 0; i < 256; ++i) t.paleta[size_t(i)] = uint16_t(i * 0x0101);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            size_t off = bandas ? size_t((y & 7) + 8 * x + 2048 * (y >> 3)) : size_t(256 * y + x);
            t.texeles[off] = uint8_t(x + y);
        }
    return t;
}

std::vector<uint16_t> SpanTextura(FuncionRenderSpan r, const Textura& t, int n, int32_t u, int32_t v, int32_t du,
                                  int32_t dv, int filtro, bool bandas, int32_t duFila = 0, int32_t dvFila = 0) {
    std::vector<uint16_t> dest(size_t(n) + 2, 0);
    EstadoSpan = GEEstadoSpan{};
    EstadoSpan.pTexeles = t.texeles.data();
    EstadoSpan.pPaleta = t.paleta.data();
    EstadoSpan.texAncho = t.ancho;
    EstadoSpan.texAlto = t.alto;
    EstadoSpan.du = du;
    EstadoSpan.dv = dv;
    EstadoSpan.duFila = duFila;
    EstadoSpan.dvFila = dvFila;
    if (bandas)
        PreparaSpanTexturaBandas(filtro);
    else
        PreparaSpanTextura(filtro);
    EstadoSpan.u = u;
    EstadoSpan.v = v;
    EstadoSpan.pDestino = dest.data();
    EstadoSpan.nPixeles = n;
    r();
    dest.resize(size_t(n));
    return dest;
}

} // namespace

TEST(GEEstadoSpan, EfectosSobreValoresConocidos) {
    struct Caso {
        int modo;
        uint16_t destino, color, esperado;
    };
    const Caso casos[] = {
        {5, 0x001F, 0x001F, 0x001F}, {5, 0x07E0, 0x07E0, 0x07E0}, {5, 0xF800, 0xF800, 0xF800},
        {2, 0x1234, 0xFFFF, 0x0000}, {2, 0x1234, 0x0000, 0x1234}, {3, 0x0000, 0xFFFF, 0x7BEF},
        {4, 0x0000, 0xFFFF, 0x7BEF}, {1, 0xABCD, 0x1357, 0x1357},
    };
    for (const Caso& c : casos)
        for (int inicio = 0; inicio < 2; ++inicio)
            for (int n : {1, 2, 5}) {
                SCOPED_TRACE(testing::Message() << "modo " << c.modo << " inicio " << inicio << " n " << n);
                std::vector<uint16_t> d(8, c.destino);
                SpanPlano(TablaSpanPlano[size_t(c.modo - 1)], d, inicio, n, c.color);
                for (int i = 0; i < 8; ++i)
                    EXPECT_EQ(d[size_t(i)], i >= inicio && i < inicio + n ? c.esperado : c.destino) << i;
            }
}

TEST(GEEstadoSpan, TablasComparteMedioYTienenHuecos) {
    for (size_t fila = 0; fila < 4; ++fila) {
        EXPECT_EQ(TablaSpanPlano[fila * 5 + 2], TablaSpanPlano[fila * 5 + 3]);
        EXPECT_EQ(TablaSpanTextura[fila * 5 + 2], TablaSpanTextura[fila * 5 + 3]);
        EXPECT_EQ(TablaSpanTexturaBandas[fila * 5 + 2], TablaSpanTexturaBandas[fila * 5 + 3]);
    }
    // The 32-bit operation 1 draws nothing: one renderer for every mode.
    for (size_t m = 1; m < 5; ++m) EXPECT_EQ(TablaSpanZ32Plano[5 + m], TablaSpanZ32Plano[5]);
    // No textured 32-bit pipeline without depth.
    for (size_t fila = 0; fila < 3; ++fila)
        for (size_t f = 0; f < 2; ++f)
            for (size_t m = 0; m < 5; ++m) {
                EXPECT_EQ(TablaSpanZ32Textura[m + 10 * f + 20 * fila], nullptr);
                EXPECT_NE(TablaSpanZ32Textura[m + 5 + 10 * f + 20 * fila], nullptr);
            }
    // Modes without span renderers.
    for (ModoDibujo m : {0u, 6u, 7u, 15u}) EXPECT_EQ(IndiceModoSpan(m), -1) << m;
    EXPECT_EQ(IndiceModoSpan(DIBUJO_SUMA | DIBUJO_ESPEJO), 4);
}

TEST(GEEstadoSpan, MascaraMuestreadaEnPuntoFijo) {
    // z = 0x8000, dz = 0x8000 samples bytes 0, 1, 1, 2, 2, 3 for pixels 0 to 5.
    const uint8_t mascara[] = {0, 1, 0, 1};
    std::vector<uint16_t> d(6, 0);
    EstadoSpan = GEEstadoSpan{};
    EstadoSpan.pDestino = d.data();
    EstadoSpan.nPixeles = 6;
    EstadoSpan.color = 0xFFFFFFFFu;
    EstadoSpan.pMascara = mascara;
    EstadoSpan.z = 0x8000;
    EstadoSpan.dz = 0x8000;
    TablaSpanMascara[5]();
    EXPECT_EQ(d, (std::vector<uint16_t>{0, 0xFFFF, 0xFFFF, 0, 0, 0xFFFF}));
    EXPECT_EQ(EstadoSpan.z, 0x8000 + 6 * 0x8000);
}

TEST(GEEstadoSpan, TexturaDaLaVueltaPorLosBordes) {
    for (bool bandas : {false, true}) {
        SCOPED_TRACE(bandas ? "bands" : "rows");
        Textura t = TexturaDeIndices(64, 8, bandas);
        const auto& tabla = bandas ? TablaSpanTexturaBandas : TablaSpanTextura;
        // u = 63.5, du = 1: columns 63, 0, 1.
        auto d = SpanTextura(tabla[0], t, 3, 63 * 65536 + 32768, 0, 65536, 0, 0, bandas);
        EXPECT_EQ(d, (std::vector<uint16_t>{t.paleta[63], t.paleta[0], t.paleta[1]}));
        // u = -0.5 samples column 63; rows wrap upwards too.
        d = SpanTextura(tabla[0], t, 2, -32768, -65536, 0, 0, 0, bandas);
        EXPECT_EQ(d, (std::vector<uint16_t>{t.paleta[63 + 7], t.paleta[63 + 7]}));
    }
}

TEST(GEEstadoSpan, DisposicionesDeTextura) {
    // Rows are 256 bytes apart whatever the width.
    Textura fila = TexturaDeIndices(32, 4, false);
    EXPECT_EQ(fila.texeles[256 * 2 + 3], 5);
    auto d = SpanTextura(TablaSpanTextura[0], fila, 1, 3 * 65536, 2 * 65536, 0, 0, 0, false);
    EXPECT_EQ(d[0], fila.paleta[5]);
    // Band layout: texel (5, 11) lies at 3 + 40 + 2048.
    Textura bandas;
    bandas.ancho = 16;
    bandas.alto = 16;
    bandas.texeles.assign(256 * 16, 0);
    bandas.texeles[2091] = 1;
    bandas.paleta.assign(256, 0);
    bandas.paleta[1] = 0xFFFF;
    d = SpanTextura(TablaSpanTexturaBandas[0], bandas, 1, 5 * 65536, 11 * 65536, 0, 0, 0, true);
    EXPECT_EQ(d[0], 0xFFFF);
    // Both layouts holding the same texels draw the same image when the two lowest fraction bits
    // are 0, over a long span at any start.
    Textura a = TexturaDeIndices(128, 64, false), b = TexturaDeIndices(128, 64, true);
    for (int32_t du : {0x12344, -0x3FFFC, 0x8000}) {
        auto da = SpanTextura(TablaSpanTextura[0], a, 300, -0x123454, 0x7654, du, 0x2348, 0, false);
        auto db = SpanTextura(TablaSpanTexturaBandas[0], b, 300, -0x123454, 0x7654, du, 0x2348, 0, true);
        EXPECT_EQ(da, db) << du;
    }
    // Zero steps give one colour.
    d = SpanTextura(TablaSpanTextura[0], a, 7, 0x50000, 0x30000, 0, 0, 0, false);
    EXPECT_EQ(d, std::vector<uint16_t>(7, a.paleta[8]));
}

TEST(GEEstadoSpan, FiltroDeCincoMuestras) {
    for (bool bandas : {false, true}) {
        SCOPED_TRACE(bandas ? "bands" : "rows");
        const auto& tabla = bandas ? TablaSpanTexturaBandas : TablaSpanTextura;
        // A white texel among black neighbours, steps of one texel along and across, level 1.
        Textura t;
        t.ancho = t.alto = 8;
        t.texeles.assign(256 * 8, 0);
        t.paleta.assign(256, 0);
        t.paleta[1] = 0xFFFF;
        t.texeles[bandas ? size_t(3 + 8 * 3) : size_t(256 * 3 + 3)] = 1;
        auto d = SpanTextura(tabla[10], t, 1, 3 * 65536, 3 * 65536, 65536, 0, 1, bandas, 0, 65536);
        EXPECT_EQ(d[0], 0x7BEF);
        // One colour everywhere stays that colour.
        t.paleta.assign(256, 0xA5F3);
        d = SpanTextura(tabla[10], t, 9, 0x12345, 0x54321, 0x9000, -0x7000, 2, bandas, 0x3000, 0x11000);
        EXPECT_EQ(d, std::vector<uint16_t>(9, 0xA5F3));
    }
}

TEST(GEEstadoSpan, PreparaTexturaFijaLosPasos) {
    EstadoSpan = GEEstadoSpan{};
    EstadoSpan.duFiltro = 111;
    EstadoSpan.texAncho = 64;
    EstadoSpan.texAlto = 32;
    EstadoSpan.du = -0x30000;
    EstadoSpan.dv = 0x18000;
    EstadoSpan.duFila = 0x4000;
    EstadoSpan.dvFila = -0x10000;
    PreparaSpanTextura(0);
    EXPECT_EQ(EstadoSpan.texAncho, 63);
    EXPECT_EQ(EstadoSpan.texAlto, 31 << 16);
    EXPECT_EQ(EstadoSpan.duPar, -0x60000);
    EXPECT_EQ(EstadoSpan.dvPar, 0x30000);
    EXPECT_EQ(EstadoSpan.duFiltro, 111); // level 0 leaves the taps alone
    for (int nivel : {1, 2}) {
        EstadoSpan.texAncho = 64;
        EstadoSpan.texAlto = 32;
        PreparaSpanTextura(nivel);
        EXPECT_EQ(EstadoSpan.duFiltro, -0x30000 >> (nivel - 1));
        EXPECT_EQ(EstadoSpan.dvFiltro, 0x18000 >> (nivel - 1));
        EXPECT_EQ(EstadoSpan.duFiltroFila, 0x4000 >> (nivel - 1));
        EXPECT_EQ(EstadoSpan.dvFiltroFila, -0x10000 >> (nivel - 1));
    }
    // Band layout: masks and packed steps.
    EstadoSpan.texAncho = 256;
    EstadoSpan.texAlto = 256;
    EstadoSpan.du = 0x10004;
    EstadoSpan.dv = 0x90004;
    PreparaSpanTexturaBandas(0);
    EXPECT_EQ(EstadoSpan.mascaraU, 0x03FC3FFFu);
    EXPECT_EQ(EstadoSpan.mascaraV, 0x7C03BFFFu);
    EXPECT_EQ(EstadoSpan.pasoU, 0x0007C001u);
    EXPECT_EQ(EstadoSpan.pasoV, 0x07FCC001u);
}

TEST(GEEstadoSpan, TexturaConMascaraDeValor2) {
    const uint8_t mascara[] = {2, 0, 2};
    Textura t = TexturaDeIndices(8, 8, false);
    for (size_t sentido : {0u, 1u}) {
        std::vector<uint16_t> d(3, 0x1111);
        EstadoSpan = GEEstadoSpan{};
        EstadoSpan.pTexeles = t.texeles.data();
        EstadoSpan.pPaleta = t.paleta.data();
        EstadoSpan.texAncho = 8;
        EstadoSpan.texAlto = 8;
        EstadoSpan.du = 65536;
        PreparaSpanTextura(0);
        EstadoSpan.pDestino = d.data();
        EstadoSpan.nPixeles = 3;
        EstadoSpan.pMascara = mascara;
        EstadoSpan.dz = 0x10000;
        TablaSpanMascaraTextura[5 * sentido]();
        // The position advances over skipped pixels: pixel k shows column k.
        if (sentido == 1)
            EXPECT_EQ(d, (std::vector<uint16_t>{t.paleta[0], 0x1111, t.paleta[2]}));
        else
            EXPECT_EQ(d, (std::vector<uint16_t>{0x1111, t.paleta[1], 0x1111}));
        EXPECT_EQ(EstadoSpan.u, 3 * 65536);
    }
}
