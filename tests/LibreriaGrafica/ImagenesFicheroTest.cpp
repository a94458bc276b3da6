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

TEST(ImagenesFichero, TgaSinPieNoSeReconoce) {
    Bytes f = Tga(1, 1, 2, 24, 2, 2, 8, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 1}, false);
    EXPECT_EQ(Lee(LeeTGAMemoria, f).resultado, 0);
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
    ASSERT_EQ(LeeImagen((dir / "a.pcx").c_str(), nullptr, nullptr, &w, &h, &b), 1);
    Bytes px(size_t(w) * size_t(h));
    ASSERT_EQ(LeeImagen((dir / "a.pcx").c_str(), px.data(), nullptr, &w, &h, &b), 1);
    EXPECT_EQ(px, (Bytes{9, 9, 9, 1, 0xC5, 2}));
    EXPECT_EQ(LeeImagen((dir / "t.txt").c_str(), nullptr, nullptr, &w, &h, &b), 0);
    EXPECT_EQ(LeeImagen((dir / "falta.bmp").c_str(), nullptr, nullptr, &w, &h, &b), 0);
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
    ASSERT_EQ(LeeBMP(ruta.c_str(), back.data(), nullptr, &w, &h, &b), 1);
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
