// The scenario shortcut file: the grid, the entries matched to the scenarios, refused files, and
// the 8-bit pictures the previews come from.
#include "Pantalla/AtajoEscenarios/AtajosEscenario.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(AtajosEscenario, Rejilla) {
    struct Caso {
        // Inputs: number of entries, window width and height, and the reduction f.
        int32_t entradas, ancho, alto, f;
        int32_t anchoCelda, altoCelda, columnas, visibles, totales;
    };
    // A cell is the 256 x 192 preview divided by f plus a margin of 24 x 16: for f = 2, 128 + 24 =
    // 152 by 96 + 16 = 112. Columns and visible rows are whole cells that fit, 640 / 152 = 4 and
    // 480 / 112 = 4, and ten entries in four columns need 3 rows.
    const Caso casos[] = {
        {10, 640, 480, 2, 152, 112, 4, 4, 3}, {10, 640, 480, 1, 280, 208, 2, 2, 5},
        {10, 640, 480, 8, 56, 40, 11, 12, 1}, {10, 640, 480, 0, 280, 208, 2, 2, 5}, // f kept to 1..8
        {10, 640, 480, 9, 56, 40, 11, 12, 1}, {0, 640, 480, 2, 152, 112, 4, 4, 0},
        {3, 100, 100, 1, 280, 208, 0, 0, 0}, // no column fits: no rows
    };
    for (const Caso& c : casos) {
        const RejillaAtajos r = RejillaAtajos::Calcula(c.entradas, c.ancho, c.alto, c.f);
        EXPECT_EQ(r.anchoCelda, c.anchoCelda) << c.f;
        EXPECT_EQ(r.altoCelda, c.altoCelda) << c.f;
        EXPECT_EQ(r.columnas, c.columnas) << c.f;
        EXPECT_EQ(r.filasVisibles, c.visibles) << c.f;
        EXPECT_EQ(r.filasTotales, c.totales) << c.f;
    }
    const RejillaAtajos r = RejillaAtajos::Calcula(10, 640, 480, 2);
    EXPECT_EQ(r.EntradaEn(0, 0, 0, 10), 0);
    // x = 457 falls in column 3 and y = 117 in row 1, so the entry is 1 x 4 + 3 = 7.
    EXPECT_EQ(r.EntradaEn(152 * 3 + 1, 112 + 5, 0, 10), 7);
    EXPECT_EQ(r.EntradaEn(152, 112 * 2, 0, 10), 9);
    EXPECT_EQ(r.EntradaEn(152 * 2, 112 * 2, 0, 10), -1); // past the last entry
    EXPECT_EQ(r.EntradaEn(10, 10, 2, 10), 8);            // scrolled two rows
    // x = 610 would be column 4, one past the last; without the check it would pass for the first
    // entry of the next row.
    EXPECT_EQ(r.EntradaEn(152 * 4 + 2, 0, 0, 10), -1);   // right of the last column
}

AtajoEscenario Atajo(const char* nombre, const char* escenario, uint8_t pixel) {
    AtajoEscenario a;
    a.nombre = nombre;
    a.nombreEscenario = escenario;
    // The colour depends on the pixel value, so entries with different values can be told apart by
    // palette too.
    a.paleta[1] = uint16_t(0x1234 + pixel);
    a.pixeles.assign(size_t(kAnchoAtajo) * kAltoAtajo, pixel);
    return a;
}

TEST(AtajosEscenario, LasEntradasSeAlineanConLosEscenarios) {
    const std::vector<uint8_t> f =
        SaveAte({Atajo("PUERTO1", "MUELLE", 1), Atajo("OTRO", "NINGUNO", 2), Atajo("PUERTO2", "almacen", 3)});
    // 16 bytes of header; for each entry two 4-byte lengths, 256 colours of 2 bytes and 256 x 192
    // pixels; then the six texts, each with its final zero.
    ASSERT_EQ(f.size(), 16 + 3 * (8 + 512 + 49152) + 8 + 7 + 5 + 8 + 8 + 8);
    std::vector<AtajoEscenario> a;
    int32_t n = -1;
    ASSERT_TRUE(LoadAte(f.data(), f.size(), {"MUELLE", "ALMACEN", "PATIO"}, a, n));
    // This is the count stored in the file, while the list has one element per scenario; here both
    // happen to be 3.
    EXPECT_EQ(n, 3);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].nombre, "PUERTO1");
    EXPECT_EQ(a[0].pixeles[500], 1);
    EXPECT_EQ(a[0].paleta[1], 0x1235);
    // The unmatched entry is skipped; the next one takes the second scenario, case aside.
    EXPECT_EQ(a[1].nombre, "PUERTO2");
    EXPECT_EQ(a[1].nombreEscenario, "almacen");
    EXPECT_EQ(a[1].pixeles[49151], 3);
    // PATIO has no entry in the file, so its element stays empty but keeps its position.
    EXPECT_TRUE(a[2].nombre.empty());
    EXPECT_TRUE(a[2].pixeles.empty());
}

// Writes the number low byte first, as both file formats here store it.
void Pon32(std::vector<uint8_t>& v, size_t en, uint32_t x) {
    for (int i = 0; i < 4; i++) v[en + size_t(i)] = uint8_t(x >> (8 * i));
}

TEST(AtajosEscenario, FicherosRechazados) {
    const std::vector<uint8_t> bueno = SaveAte({Atajo("A", "S", 1)});
    struct Caso {
        const char* que;
        size_t en;
        uint32_t valor;
        size_t corta; // bytes kept; 0 all
    };
    // Each case overwrites four bytes of a good file and may then shorten it. The header holds
    // version, width, height and count at 0, 4, 8 and 12, and the first name's length is at 16.
    // The two cut cases write back the value already there, so the missing bytes are the sole
    // reason to refuse.
    const Caso casos[] = {
        {"version", 0, 3, 0},
        {"width", 4, 255, 0},
        {"height", 8, 193, 0},
        {"negative count", 12, 0x80000000u, 0},
        {"name too long", 16, 129, 0},
        {"name empty length", 16, 0, 0},
        {"name past the data", 16, 100000, 0},
        {"pixels cut", 12, 1, bueno.size() - 1},
        {"header cut", 0, 2, 15},
    };
    for (const Caso& c : casos) {
        std::vector<uint8_t> f = bueno;
        Pon32(f, c.en, c.valor);
        if (c.corta) f.resize(c.corta);
        // Starting with one element and a count of 7 shows that a refusal clears both.
        std::vector<AtajoEscenario> a(1);
        int32_t n = 7;
        EXPECT_FALSE(LoadAte(f.data(), f.size(), {"S"}, a, n)) << c.que;
        EXPECT_TRUE(a.empty()) << c.que;
        EXPECT_EQ(n, 0) << c.que;
    }
    // A count larger than the entries is read as far as the scenarios go.
    std::vector<uint8_t> f = bueno;
    Pon32(f, 12, 5);
    std::vector<AtajoEscenario> a;
    int32_t n = 0;
    EXPECT_TRUE(LoadAte(f.data(), f.size(), {"S"}, a, n));
    // Reading stops once the one scenario has its entry, and the count is still reported as
    // stored.
    EXPECT_EQ(n, 5);
    // A text of 127 characters is read; its zero may be missing.
    const std::string largo(127, 'x');
    std::vector<AtajoEscenario> b{Atajo(largo.c_str(), "S", 4)};
    f = SaveAte(b);
    // After the 16-byte header and the 4-byte length come the 127 letters, so this is the final
    // zero. Replacing it makes a text of 128 characters, the longest stored length accepted here.
    f[16 + 4 + 127] = 'y';
    ASSERT_TRUE(LoadAte(f.data(), f.size(), {"S"}, a, n));
    EXPECT_EQ(a[0].nombre, largo + "y");
}

// A bottom-up 8-bit BMP: "filas" top row first, rows padded to "paso".
std::vector<uint8_t> Bmp(int32_t ancho, const std::vector<std::vector<uint8_t>>& filas, uint32_t paso) {
    const int32_t alto = int32_t(filas.size());
    // File header, information header and 256 palette entries of 4 bytes, then the rows.
    std::vector<uint8_t> v(14 + 40 + 1024 + paso * size_t(alto), 0);
    v[0] = 'B', v[1] = 'M';
    Pon32(v, 10, 14 + 40 + 1024);
    Pon32(v, 14, 40);
    Pon32(v, 18, uint32_t(ancho));
    Pon32(v, 22, uint32_t(alto));
    v[26] = 1, v[28] = 8;
    // The image size gives away the row stride: divided by the height it yields the padded row
    // length.
    Pon32(v, 34, paso * uint32_t(alto));
    for (int i = 0; i < 256; i++) {
        v[54 + 4 * size_t(i)] = uint8_t(i);           // blue
        v[54 + 4 * size_t(i) + 1] = uint8_t(255 - i); // green
        v[54 + 4 * size_t(i) + 2] = 0x80;             // red
    }
    // The top row goes last in the file, as in a BMP with positive height.
    for (int32_t y = 0; y < alto; y++)
        std::memcpy(&v[54 + 1024 + paso * size_t(alto - 1 - y)], filas[size_t(y)].data(), size_t(ancho));
    return v;
}

TEST(AtajosEscenario, LeeBmp8) {
    const std::vector<uint8_t> bmp = Bmp(3, {{1, 2, 3}, {4, 5, 6}}, 4);
    ImagenBmp8 im;
    ASSERT_TRUE(LeeBmp8(bmp.data(), bmp.size(), im));
    EXPECT_EQ(im.ancho, 3);
    EXPECT_EQ(im.alto, 2);
    EXPECT_EQ(im.pixeles, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    // Colours are packed as 5 bits red, 6 green and 5 blue. Entry 0 has red 0x80, full green and
    // no blue, which gives 0x87E0.
    EXPECT_EQ(im.paleta[0], uint16_t((0x80 >> 3) << 11 | (255 >> 2) << 5 | 0));
    EXPECT_EQ(im.paleta[255], uint16_t((0x80 >> 3) << 11 | 0 << 5 | (255 >> 3)));

    struct Caso {
        const char* que;
        size_t en;
        uint32_t valor;
        size_t corta;
    };
    // The image size of 4 over 2 rows leaves a stride of 2, less than the width of 3. A pixel
    // offset of 1000 leaves no room for the 1024 palette bytes that end where the pixels begin.
    const Caso malos[] = {
        {"width 0", 18, 0, 0},
        {"width 4097", 18, 4097, 0},
        {"height 0", 22, 0, 0},
        {"negative height", 22, uint32_t(-2), 0},
        {"image size 0", 34, 0, 0},
        {"stride under the width", 34, 4, 0},
        {"palette before the file", 10, 1000, 0},
        {"data past the end", 10, 0xFFFFFFF0u, 0},
        {"rows cut", 0, 'B' | 'M' << 8, bmp.size() - 1},
        {"headers cut", 0, 'B' | 'M' << 8, 40},
    };
    for (const Caso& c : malos) {
        std::vector<uint8_t> f = bmp;
        Pon32(f, c.en, c.valor);
        if (c.corta) f.resize(c.corta);
        EXPECT_FALSE(LeeBmp8(f.data(), f.size(), im)) << c.que;
        // A refused picture is replaced by a white one of preview size, wiping what the previous
        // read left in im.
        EXPECT_EQ(im.ancho, 256) << c.que;
        EXPECT_EQ(im.alto, 192) << c.que;
        EXPECT_EQ(im.paleta[0], 0xFFFF) << c.que;
        EXPECT_EQ(im.pixeles.size(), 256u * 192u) << c.que;
    }
    // A missing picture gives the white preview.
    const ImagenBmp8 falta = LeeBmp8("/nonexistent/kstv2/Vista_1.bmp");
    EXPECT_EQ(falta.paleta[0], 0xFFFF);
    EXPECT_EQ(falta.pixeles, std::vector<uint8_t>(256 * 192, 0));
}

TEST(AtajosEscenario, ReduceAtajo) {
    // A picture twice the preview: every other pixel of every other row.
    ImagenBmp8 im;
    im.ancho = 512, im.alto = 384;
    for (int i = 0; i < 256; i++) im.paleta[i] = uint16_t(1000 + i);
    // The other entries are 1000 or more, so index 7 is the one the filler must find.
    im.paleta[7] = 5; // the darkest
    im.pixeles.resize(512 * 384);
    for (int y = 0; y < 384; y++)
        for (int x = 0; x < 512; x++) im.pixeles[size_t(y) * 512 + size_t(x)] = uint8_t((x + 3 * y) & 0xFF);
    AtajoEscenario a;
    ReduceAtajo(im, a);
    ASSERT_EQ(a.pixeles.size(), 256u * 192u);
    EXPECT_EQ(a.paleta[7], 5);
    // Preview pixel (20, 10) comes from picture pixel (40, 20), whose value is 40 + 3 x 20.
    EXPECT_EQ(a.pixeles[size_t(10) * 256 + 20], uint8_t((40 + 60) & 0xFF));
    // A tall picture is scaled by its height; the columns past it take the darkest entry.
    im.ancho = 96, im.alto = 384;
    im.pixeles.assign(96 * 384, 1);
    ReduceAtajo(im, a);
    EXPECT_EQ(a.pixeles[47], 1);
    EXPECT_EQ(a.pixeles[48], 7);
    EXPECT_EQ(a.pixeles[size_t(191) * 256 + 255], 7);
}

} // namespace
