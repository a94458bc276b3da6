// Image readers over fixtures of every variant, the BMP writer and the screenshot name search.
#include "LibreriaGrafica/FixturasImagen.h"
#include "LibreriaGrafica/ImagenesFichero.h"
#include "LibreriaGrafica/LimitesImagen.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

namespace {

struct Leida {
    int resultado = 0;
    int32_t ancho = -1, alto = -1, bits = -1;
    Bytes pixels;
    Bytes paleta = Bytes(768, 0xEE);
};

using Lector = int (*)(const uint8_t*, size_t, const GEDestinoImagen&);

Leida Lee(Lector lector, const Bytes& f, size_t capacidad = 4096) {
    Leida l;
    l.pixels.assign(capacidad, 0xEE);
    GEDestinoImagen d;
    d.pixels = l.pixels.data();
    d.capacidad = capacidad;
    d.paleta = l.paleta.data();
    d.ancho = &l.ancho;
    d.alto = &l.alto;
    d.bits = &l.bits;
    l.resultado = lector(f.data(), f.size(), d);
    if (l.resultado && l.ancho > 0 && l.alto > 0) l.pixels.resize(TamanoPixelsImagen(l.ancho, l.alto, l.bits));
    return l;
}

struct Caso {
    const char* nombre;
    Lector lector;
    Bytes fichero;
    int32_t ancho, alto, bits;
    Bytes pixels;
    Bytes inicioPaleta; // first bytes of the palette, R, G, B
};

Bytes Pcx8() {
    Bytes f = CabeceraPcx(8, 1, 3, 2);
    Anade(f, {0xC3, 9, 1, 0xC1, 0xC5, 2}); // row 0: 9 9 9; row 1: 1 0xC5 2
    f.push_back(0x0C);
    Bytes pal(768, 0);
    pal[3 * 9] = 10, pal[3 * 9 + 1] = 20, pal[3 * 9 + 2] = 30;
    pal[0] = 1, pal[1] = 2, pal[2] = 3;
    Anade(f, pal);
    return f;
}

Bytes Pcx4Planos() {
    Bytes pal16 = {0, 0, 0, 255, 0, 0};
    Bytes f = CabeceraPcx(1, 4, 8, 1, pal16);
    Anade(f, {0xAA, 0xC1, 0xCC, 0xC1, 0xF0, 0xC1, 0x00});
    return f;
}

Bytes IffImpar() {
    Bytes cmap(768, 0);
    cmap[0] = 7, cmap[1] = 8, cmap[2] = 9;
    // Row 0: literal of 4 (the last byte pads the odd width); row 1: 4 copies of 7.
    return Iff(3, 2, true, cmap, {3, 1, 2, 3, 99, 0xFD, 7});
}

Bytes BmpRle4() {
    // 3 pixels of 0x12, end of row, then an absolute run of 3 nibbles 3 4 5 (2 bytes), end.
    return Bmp(4, 2, 4, 2, {0, 0, 0, 0}, {3, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1});
}

} // namespace

TEST(ImagenesFichero, CadaVarianteDaSusPixels) {
    const Bytes mapa24 = {0, 0, 0, 30, 20, 10}; // B, G, R of 2 colours
    const Caso casos[] = {
        {"PCX 8 bits", LeePCXMemoria, Pcx8(), 3, 2, 8, {9, 9, 9, 1, 0xC5, 2}, {1, 2, 3}},
        {"PCX 4 planos", LeePCXMemoria, Pcx4Planos(), 8, 1, 1, {7, 6, 5, 4, 3, 2, 1, 0}, {0, 0, 0, 255, 0, 0}},
        {"IFF ancho impar", LeeIFFMemoria, IffImpar(), 3, 2, 8, {1, 2, 3, 7, 7, 7}, {7, 8, 9}},
        {"TGA tipo 1",
         LeeTGAMemoria,
         Tga(1, 1, 2, 24, 2, 2, 8, mapa24, {1, 0, 0, 1}),
         2,
         2,
         8,
         {0, 1, 1, 0},
         {0, 0, 0, 10, 20, 30}},
        {"TGA tipo 2",
         LeeTGAMemoria,
         Tga(2, 0, 0, 0, 2, 1, 24, {}, {1, 2, 3, 4, 5, 6}),
         2,
         1,
         24,
         {1, 2, 3, 4, 5, 6},
         {}},
        {"TGA tipo 9",
         LeeTGAMemoria,
         Tga(9, 1, 2, 24, 4, 2, 8, mapa24, {0x83, 5, 0x01, 1, 2, 0x81, 3}),
         4,
         2,
         8,
         {1, 2, 3, 3, 5, 5, 5, 5},
         {0, 0, 0, 10, 20}},
        {"BMP 24 bits",
         LeeBMPMemoria,
         Bmp(1, 2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0}),
         1,
         2,
         24,
         {4, 5, 6, 1, 2, 3},
         {}},
        {"BMP 8 bits",
         LeeBMPMemoria,
         Bmp(3, 2, 8, 0, {30, 20, 10, 0, 3, 2, 1, 0}, {1, 0, 1, 0, 0, 1, 0, 0}),
         3,
         2,
         8,
         {0, 1, 0, 1, 0, 1},
         {10, 20, 30, 1, 2, 3}},
        {"BMP arriba abajo",
         LeeBMPMemoria,
         Bmp(3, -2, 8, 0, {0, 0, 0, 0}, {1, 2, 3, 0, 4, 5, 6, 0}),
         3,
         2,
         8,
         {1, 2, 3, 4, 5, 6},
         {}},
        {"BMP RLE8",
         LeeBMPMemoria,
         Bmp(4, 2, 8, 1, {0, 0, 0, 0}, {4, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}),
         4,
         2,
         8,
         {1, 2, 3, 0, 7, 7, 7, 7},
         {}},
        {"BMP RLE4", LeeBMPMemoria, BmpRle4(), 4, 2, 8, {3, 4, 5, 0, 1, 2, 1, 0}, {}},
        {"BMP RLE8 delta",
         LeeBMPMemoria,
         Bmp(4, 2, 8, 1, {0, 0, 0, 0}, {0, 2, 2, 1, 1, 9, 0, 1}),
         4,
         2,
         8,
         {0, 0, 9, 0, 0, 0, 0, 0},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Leida l = Lee(c.lector, c.fichero);
        ASSERT_EQ(l.resultado, 1);
        EXPECT_EQ(l.ancho, c.ancho);
        EXPECT_EQ(l.alto, c.alto);
        EXPECT_EQ(l.bits, c.bits);
        EXPECT_EQ(l.pixels, c.pixels);
        for (size_t i = 0; i < c.inicioPaleta.size(); i++) EXPECT_EQ(l.paleta[i], c.inicioPaleta[i]) << i;
        // Any other reader refuses it.
        for (Lector otro : {LeePCXMemoria, LeeIFFMemoria, LeeTGAMemoria, LeeBMPMemoria}) {
            if (otro != c.lector) {
                EXPECT_EQ(Lee(otro, c.fichero).resultado, 0);
            }
        }
        // Every cut of the file is refused or read within bounds (ASan checks the latter).
        for (size_t n = 0; n < c.fichero.size(); n++)
            Lee(c.lector, Bytes(c.fichero.begin(), c.fichero.begin() + long(n)));
    }
}

TEST(ImagenesFichero, TgaSinPieSeLeeSiLaCabeceraLoEs) {
    // Without the footer nothing but the header says TGA: a plausible one reads, others do not.
    Bytes f = Tga(1, 1, 2, 24, 2, 2, 8, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 1}, false);
    Leida l = Lee(LeeTGAMemoria, f);
    ASSERT_EQ(l.resultado, 1);
    EXPECT_EQ(l.pixels, (Bytes{0, 1, 1, 0}));
    struct Caso {
        const char* que;
        Bytes fichero;
    };
    Bytes mapaRaro = f;
    mapaRaro[1] = 2;
    Bytes bitsRaros = Tga(2, 0, 0, 0, 2, 2, 12, {}, Bytes(12, 0), false);
    Bytes corto = Tga(2, 0, 0, 0, 2, 2, 24, {}, Bytes(11, 0), false);
    Bytes sinMapa = Tga(1, 0, 0, 0, 2, 2, 8, {}, Bytes(4, 0), false);
    const Caso casos[] = {
        {"tipo de mapa 2", mapaRaro},
        {"12 bits", bitsRaros},
        {"menos datos que pixels", corto},
        {"indices sin mapa", sinMapa},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(Lee(LeeTGAMemoria, c.fichero).resultado, 0);
    }
}

TEST(ImagenesFichero, PcxConFilasRellenas) {
    // Paint programs pad each plane row to an even length: the padding is skipped and only the
    // first ancho pixels kept, so later rows do not shift. The 4-plane image's runs go on from
    // one plane into the next, as scan-line encoders write them.
    Bytes ocho = CabeceraPcx(8, 1, 3, 2, {}, 4);
    Anade(ocho, {1, 2, 3, 0, 4, 5, 6, 0});
    ocho.push_back(0x0C);
    Anade(ocho, Bytes(768, 0));
    Bytes planos = CabeceraPcx(1, 4, 7, 2, {}, 2);
    // Row 0: plane 0 = 0xFE 0x00, planes 1-3 zero (one run of 7 zero bytes); row 1: every plane 0x80 0xFF.
    Anade(planos, {0xC1, 0xFE, 0xC7, 0x00, 0x80, 0xC1, 0xFF, 0x80, 0xC1, 0xFF, 0x80, 0xC1, 0xFF, 0x80, 0xC1, 0xFF});
    struct Caso {
        const char* que;
        Bytes fichero;
        Bytes pixels;
    };
    const Caso casos[] = {
        {"8 bits, 3 de ancho en 4 bytes", ocho, {1, 2, 3, 4, 5, 6}},
        {"4 planos, 7 de ancho en 2 bytes", planos, {1, 1, 1, 1, 1, 1, 1, 15, 0, 0, 0, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Leida l = Lee(LeePCXMemoria, c.fichero);
        ASSERT_EQ(l.resultado, 1);
        EXPECT_EQ(l.pixels, c.pixels);
    }
    // Fewer bytes per line than the width needs.
    EXPECT_EQ(Lee(LeePCXMemoria, CabeceraPcx(8, 1, 3, 2, {}, 2)).resultado, 0);
}

TEST(ImagenesFichero, BmpDePocosBitsYCamposDeBits) {
    const Bytes pal4 = {0, 0, 0, 0, 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
    auto le32 = [](std::initializer_list<uint32_t> v) {
        Bytes b;
        for (uint32_t x : v)
            for (int i = 0; i < 4; i++) b.push_back(uint8_t(x >> (8 * i)));
        return b;
    };
    struct Caso {
        const char* que;
        Bytes fichero;
        int32_t bits;
        Bytes pixels;
    };
    const Caso casos[] = {
        // 2 bits: 5 pixels 0 1 2 3 1 in two bytes and two of filler.
        {"2 bits", Bmp(5, 1, 2, 0, pal4, {0x1B, 0x40, 0, 0}), 8, {0, 1, 2, 3, 1}},
        // Plain 16-bit rows are 5:5:5; they come out as 5:6:5 like every 16-bit image.
        {"16 bits 5:5:5", Bmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0xFF, 0x7F}), 16, {0x00, 0xF8, 0xFF, 0xFF}},
        // Bit fields after a 40-byte header: 4:4:4 in the low 12 bits.
        {"16 bits 4:4:4",
         Bmp(2, 1, 16, 3, le32({0xF00, 0x0F0, 0x00F}), {0x00, 0x0F, 0xF0, 0x00}),
         16,
         {0x00, 0xF8, 0xE0, 0x07}},
        // 32-bit fields in R, G, B, X order of bytes; no alpha mask in a 40-byte header.
        {"32 bits RGBX",
         Bmp(1, 1, 32, 3, le32({0x000000FF, 0x0000FF00, 0x00FF0000}), {10, 20, 30, 99}),
         32,
         {30, 20, 10, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Leida l = Lee(LeeBMPMemoria, c.fichero);
        ASSERT_EQ(l.resultado, 1);
        EXPECT_EQ(l.bits, c.bits);
        EXPECT_EQ(l.pixels, c.pixels);
    }
    // Codings and masks the reader cannot turn into the picture are refused, not read as black.
    struct Mal {
        const char* que;
        Bytes fichero;
    };
    const Mal malos[] = {
        {"JPEG dentro", Bmp(1, 1, 24, 4, {}, {0, 0, 0, 0})},
        {"campos en 24 bits", Bmp(1, 1, 24, 3, le32({0xFF, 0xFF00, 0xFF0000}), {0, 0, 0, 0})},
        {"mascara partida", Bmp(1, 1, 16, 3, le32({0xF0F, 0x0F0, 0}), {0, 0, 0, 0})},
        {"12 bits", Bmp(1, 1, 12, 0, {}, {0, 0, 0, 0})},
    };
    for (const Mal& m : malos) {
        SCOPED_TRACE(m.que);
        EXPECT_EQ(Lee(LeeBMPMemoria, m.fichero).resultado, 0);
    }
}

namespace {

// A plain PPM (P3, maxval 255) as R, G, B bytes; empty when it is not one.
Bytes LeePpmPlano(const std::string& ruta, int32_t& ancho, int32_t& alto) {
    FILE* f = std::fopen(ruta.c_str(), "r");
    if (!f) return {};
    std::string texto;
    char b[512];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) texto.append(b, n);
    std::fclose(f);
    std::vector<std::string> palabras;
    std::string actual;
    bool comentario = false;
    for (char c : texto) {
        if (c == '#') comentario = true;
        if (c == '\n') comentario = false;
        if (comentario || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (!actual.empty()) palabras.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.empty()) palabras.push_back(actual);
    if (palabras.size() < 4 || palabras[0] != "P3" || palabras[3] != "255") return {};
    ancho = std::stoi(palabras[1]);
    alto = std::stoi(palabras[2]);
    Bytes rgb;
    for (size_t i = 4; i < palabras.size(); i++) rgb.push_back(uint8_t(std::stoi(palabras[i])));
    return rgb.size() == size_t(ancho) * size_t(alto) * 3 ? rgb : Bytes{};
}

// The reader's pixels as R, G, B: indices through the palette, 5:6:5 widened, B, G, R swapped.
Bytes ComoRgb(const Bytes& pixels, const Bytes& paleta, int32_t bits, size_t n) {
    Bytes rgb;
    for (size_t i = 0; i < n; i++) {
        if (bits <= 8) {
            Anade(rgb, {paleta[3 * pixels[i]], paleta[3 * pixels[i] + 1], paleta[3 * pixels[i] + 2]});
        } else if (bits == 16) {
            uint32_t v = uint32_t(pixels[2 * i] | (pixels[2 * i + 1] << 8));
            uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
            Anade(rgb, {uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2)});
        } else {
            const size_t bpp = size_t(bits) / 8;
            Anade(rgb, {pixels[bpp * i + 2], pixels[bpp * i + 1], pixels[bpp * i]});
        }
    }
    return rgb;
}

} // namespace

TEST(ImagenesFichero, FicherosDeOtrosProgramasDanSuImagenDeReferencia) {
    // Small files written by other programs (see ficheros_reales/LEEME.md), read from disk as the
    // engine does: size first, then pixels and palette.
    const std::string dir = std::string(KSTV_DIR_TESTS) + "/LibreriaGrafica/ficheros_reales/";
    struct Caso {
        const char* fichero;
        const char* referencia;
        int32_t bits;
    };
    const Caso casos[] = {
        {"pcx_planos.pcx", "origen.ppm", 1},        {"pcx_8bits.pcx", "origen.ppm", 8},
        {"bmp_1bit.bmp", "bilevel.ppm", 8},         {"bmp_4bits.bmp", "origen.ppm", 8},
        {"bmp_565.bmp", "origen.ppm", 16},          {"bmp_32bits.bmp", "origen.ppm", 32},
        {"tga_arriba_abajo.tga", "origen.ppm", 24}, {"tga_sin_pie.tga", "origen.ppm", 24},
        {"tga_mapa.tga", "origen.ppm", 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        int32_t anchoRef = 0, altoRef = 0;
        const Bytes referencia = LeePpmPlano(dir + c.referencia, anchoRef, altoRef);
        ASSERT_FALSE(referencia.empty());
        const std::string ruta = dir + c.fichero;
        int32_t ancho = 0, alto = 0, bits = 0;
        ASSERT_EQ(LeeImagen(ruta.c_str(), nullptr, 0, nullptr, &ancho, &alto, &bits), 1);
        EXPECT_EQ(ancho, anchoRef);
        EXPECT_EQ(alto, altoRef);
        EXPECT_EQ(bits, c.bits);
        Bytes pixels(TamanoPixelsImagen(ancho, alto, bits), 0xEE);
        Bytes paleta(768, 0);
        ASSERT_EQ(LeeImagen(ruta.c_str(), pixels.data(), pixels.size(), bits <= 8 ? paleta.data() : nullptr, &ancho,
                            &alto, &bits),
                  1);
        EXPECT_EQ(ComoRgb(pixels, paleta, bits, size_t(ancho) * size_t(alto)), referencia);
    }
}

TEST(ImagenesFichero, ErroresDeFormatoDanCero) {
    struct Mal {
        const char* nombre;
        Lector lector;
        Bytes fichero;
    };
    Bytes pcxAncho = CabeceraPcx(8, 1, 1, 1);
    pcxAncho[8] = 0, pcxAncho[4] = 5; // xmax below xmin
    Bytes bmpEnorme = Bmp(0x10000, 0x10000, 24, 0, {}, {});
    Bytes bmpMinimo = Bmp(1, INT32_MIN, 8, 0, {}, {0, 0, 0, 0});
    Bytes tgaTipo10 = Tga(10, 0, 0, 0, 1, 1, 24, {}, {0x80, 1, 2, 3});
    Bytes iffCorto = IffImpar();
    iffCorto.resize(iffCorto.size() - 3);
    const Mal casos[] = {
        {"PCX ancho negativo", LeePCXMemoria, pcxAncho}, {"BMP demasiado grande", LeeBMPMemoria, bmpEnorme},
        {"BMP alto minimo", LeeBMPMemoria, bmpMinimo},   {"TGA tipo 10", LeeTGAMemoria, tgaTipo10},
        {"IFF cortado", LeeIFFMemoria, iffCorto},        {"texto", LeeImagenMemoria, Bytes{'h', 'o', 'l', 'a'}},
    };
    for (const Mal& m : casos) {
        SCOPED_TRACE(m.nombre);
        EXPECT_EQ(Lee(m.lector, m.fichero).resultado, 0);
    }
    // A destination too small for the image is never overrun.
    EXPECT_EQ(Lee(LeePCXMemoria, Pcx8(), 5).resultado, 0);
}

TEST(ImagenesFichero, LeeImagenPruebaLosCuatroDesdeDisco) {
    DirTemporal dir;
    const Bytes pcx = Pcx8();
    ASSERT_TRUE(EscribeFichero(dir / "a.pcx", std::string(pcx.begin(), pcx.end())));
    ASSERT_TRUE(EscribeFichero(dir / "t.txt", "no es una imagen"));
    int32_t w = 0, h = 0, b = 0;
    ASSERT_EQ(LeeImagen((dir / "a.pcx").c_str(), nullptr, 0, nullptr, &w, &h, &b), 1);
    Bytes px(size_t(w) * size_t(h));
    ASSERT_EQ(LeeImagen((dir / "a.pcx").c_str(), px.data(), px.size(), nullptr, &w, &h, &b), 1);
    EXPECT_EQ(LeeImagen((dir / "a.pcx").c_str(), px.data(), px.size() - 1, nullptr, &w, &h, &b), 0)
        << "a destination one byte short is refused";
    EXPECT_EQ(px, (Bytes{9, 9, 9, 1, 0xC5, 2}));
    EXPECT_EQ(LeeImagen((dir / "t.txt").c_str(), nullptr, 0, nullptr, &w, &h, &b), 0);
    EXPECT_EQ(LeeImagen((dir / "falta.bmp").c_str(), nullptr, 0, nullptr, &w, &h, &b), 0);
}

TEST(ImagenesFichero, GrabaBMPDe16BitsComoCaptura) {
    DirTemporal dir;
    // 3 × 2 pixels, pitch of 4 pixels; the top row is white.
    const uint16_t px[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0x1234, 0xF800, 0x07E0, 0x001F, 0x1234};
    std::string ruta = dir / "c.bmp";
    ASSERT_EQ(GrabaBMP(ruta.c_str(), px, nullptr, 3, 2, 16, 8), 1);
    std::string f = LeeFichero(ruta);
    ASSERT_EQ(f.size(), 56u + 24u);
    LectorBytes r(f.data(), f.size());
    uint32_t tam = 0, off = 0, tamImagen = 0;
    int32_t ancho = 0, alto = 0;
    uint16_t bits = 0;
    r.VeA(2);
    r.LeeUint32(tam);
    r.VeA(10);
    r.LeeUint32(off);
    r.VeA(18);
    r.LeeInt32(ancho);
    r.LeeInt32(alto);
    r.VeA(28);
    r.LeeUint16(bits);
    r.VeA(34);
    r.LeeUint32(tamImagen);
    EXPECT_EQ(tam, 56u + 24u);
    EXPECT_EQ(off, 54u);
    EXPECT_EQ(ancho, 3);
    EXPECT_EQ(alto, 2); // bottom-up
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(tamImagen, 24u);
    // First stored row is the bottom one: red, green, blue; 9 bytes and 3 of filler.
    const uint8_t abajo[12] = {0, 0, 0xF8, 0, 0xFC, 0, 0xF8, 0, 0, 0, 0, 0};
    const uint8_t arriba[12] = {0xF8, 0xFC, 0xF8, 0xF8, 0xFC, 0xF8, 0xF8, 0xFC, 0xF8, 0, 0, 0};
    EXPECT_EQ(std::string(f.data() + 54, 12), std::string(reinterpret_cast<const char*>(abajo), 12));
    EXPECT_EQ(std::string(f.data() + 66, 12), std::string(reinterpret_cast<const char*>(arriba), 12));
    // The written file reads back through the BMP reader.
    int32_t w = 0, h = 0, b = 0;
    Bytes back(18);
    ASSERT_EQ(LeeBMP(ruta.c_str(), back.data(), back.size(), nullptr, &w, &h, &b), 1);
    EXPECT_EQ(b, 24);
    EXPECT_EQ(back[0], 0xF8);
    EXPECT_EQ(back[9 + 2], 0xF8); // bottom-left red in B, G, R
}

namespace {
std::string g_dirCaptura;
bool ExisteCaptura(const char* nombre) {
    struct stat st;
    return stat((g_dirCaptura + "/" + nombre).c_str(), &st) == 0;
}
} // namespace

TEST(ImagenesFichero, NombreDeCapturaEsElPrimeroLibre) {
    DirTemporal dir;
    g_dirCaptura = dir.Ruta();
    char nombre[64];
    EXPECT_EQ(BuscaNombreCaptura("", ExisteCaptura, nombre, sizeof nombre), 1);
    EXPECT_STREQ(nombre, "CP000001.BMP");
    for (int i = 1; i <= 4; i++) {
        char n[32];
        std::snprintf(n, sizeof n, "CP%06d.BMP", i);
        ASSERT_TRUE(EscribeFichero(dir / n, "x"));
    }
    EXPECT_EQ(BuscaNombreCaptura("", ExisteCaptura, nombre, sizeof nombre), 5);
    EXPECT_STREQ(nombre, "CP000005.BMP");
}

TEST(ImagenesFichero, GrabaBMPConElDiscoLlenoNoDejaNadaBajoElNombre) {
    DirTemporal dir;
    const std::string ruta = dir / "CP000001.BMP";
    std::vector<uint16_t> px(640 * 480, 0x1234);
    // A child whose files may not grow past 4 KB stands for a full disk.
    pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limite{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limite);
        _exit(GrabaBMP(ruta.c_str(), px.data(), nullptr, 640, 480, 16, 0) == 0 ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "the write is reported as failed";
    EXPECT_FALSE(std::filesystem::exists(ruta));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Ruta())) << "no temporary file is left";
    // With room, the same picture is written whole.
    ASSERT_EQ(GrabaBMP(ruta.c_str(), px.data(), nullptr, 640, 480, 16, 0), 1);
    EXPECT_EQ(std::filesystem::file_size(ruta), 56u + 640u * 3u * 480u);
}

TEST(ImagenesFichero, CabecerasQuePidenDemasiadosPixelesSeRechazan) {
    // Headers of 2^26 pixels pass; one more row or column is refused before anything is allocated.
    struct Caso {
        const char* que;
        int32_t ancho, alto;
        int esperado;
    };
    const Caso casos[] = {{"at the limit", 8192, 8192, 1}, {"one row more", 8192, 8193, 0}, {"huge", 65535, 65535, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(ImagenDemasiadoGrande(c.ancho, c.alto), c.esperado == 0);
        // A PCX header alone: the size is answered only when accepted.
        Bytes pcx(128 + 16, 0);
        pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[65] = 1;
        pcx[8] = uint8_t((c.ancho - 1) & 0xFF), pcx[9] = uint8_t((c.ancho - 1) >> 8);
        pcx[10] = uint8_t((c.alto - 1) & 0xFF), pcx[11] = uint8_t((c.alto - 1) >> 8);
        int32_t w = 0, h = 0, b = 0;
        GEDestinoImagen d;
        d.ancho = &w;
        d.alto = &h;
        d.bits = &b;
        EXPECT_EQ(LeePCXMemoria(pcx.data(), pcx.size(), d), c.esperado);
        if (c.esperado) {
            EXPECT_EQ(int64_t(w) * h, int64_t(c.ancho) * c.alto);
        }
        // A BMP header of the same size, 24 bits.
        Bytes bmp(54, 0);
        auto pon32 = [&](size_t o, uint32_t v) {
            for (int i = 0; i < 4; i++) bmp[o + size_t(i)] = uint8_t(v >> (8 * i));
        };
        bmp[0] = 'B', bmp[1] = 'M';
        pon32(10, 54), pon32(14, 40), pon32(18, uint32_t(c.ancho)), pon32(22, uint32_t(c.alto));
        bmp[26] = 1, bmp[28] = 24;
        w = h = 0;
        EXPECT_EQ(LeeBMPMemoria(bmp.data(), bmp.size(), d), c.esperado);
        EXPECT_EQ(w, c.esperado ? c.ancho : 0);
    }
}
