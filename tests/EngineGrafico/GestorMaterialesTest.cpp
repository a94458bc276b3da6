// Materials manager: sizes, page packing, identical materials and aliases, the band layout, the
// full table and the model's material block.
#include "EngineGrafico/GestorMateriales.h"

#include "LibreriaGrafica/GETransformacionColor.h"
#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Texel (x, y) of a material whatever the layout of its page.
uint8_t Texel(const GEInfoMaterial& m, uint32_t x, uint32_t y) {
    // In the band layout a page is cut into strips of 8 rows, each 256 * 8 = 2048 bytes, stored
    // column by column. Texel (3, 10) is row 2 of strip 1, so it lies at 2 + 24 + 2048 = 2074; in
    // the plain layout it lies at 256 * 10 + 3 = 2563.
    if (m.flags & GEInfoMaterial::FLAG_BANDAS) return m.texeles[(y & 7) + 8 * x + 2048 * (y >> 3)];
    return m.texeles[256 * y + x];
}

} // namespace

TEST(GestorMateriales, RechazaTamanosQueNoSonPotenciasDeDosHasta256) {
    GestorMateriales g;
    ASSERT_EQ(g.Init(8), 0);
    struct Caso {
        uint32_t w, h;
        bool bien;
    };
    // 512x2 has two powers of two, so only the limit of 256 refuses it. Zero needs its own case
    // because it passes the usual w & (w - 1) test for a power of two.
    const Caso casos[] = {{48, 64, false}, {512, 2, false}, {0, 4, false}, {256, 256, true}, {1, 1, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(g.CreaMaterial(c.w, c.h, true) >= 0, c.bien);
    }
}

TEST(GestorMateriales, PaginasSeLlenanAntesDeAbrirOtra) {
    GestorMateriales g;
    ASSERT_EQ(g.Init(16), 0);
    // Four squares of 128 fill a 256x256 page exactly, 4 * 16384 = 65536 texels, so the fifth one
    // has to open page 2.
    for (int i = 0; i < 4; i++) ASSERT_EQ(g.CreaMaterial(128, 128, false), i);
    EXPECT_EQ(g.GetNumPaginas(), 1);
    std::vector<const uint8_t*> origenes;
    for (int i = 0; i < 4; i++) origenes.push_back(g.GetMaterial(i)->texeles);
    const uint8_t* p = g.GetPagina(0);
    // Materials point into the page itself and share its row stride of 256, so the lower pair
    // starts at 256 * 128. The order is left to right, then down.
    EXPECT_EQ(origenes, (std::vector<const uint8_t*>{p, p + 128, p + 256 * 128, p + 256 * 128 + 128}));
    ASSERT_EQ(g.CreaMaterial(128, 128, false), 4);
    EXPECT_EQ(g.GetNumPaginas(), 2);

    GestorMateriales h;
    ASSERT_EQ(h.Init(4), 0);
    // A material the size of a page leaves no room even for a single texel.
    ASSERT_EQ(h.CreaMaterial(256, 256, false), 0);
    ASSERT_EQ(h.CreaMaterial(1, 1, false), 1);
    EXPECT_EQ(h.GetNumPaginas(), 2);
}

TEST(GestorMateriales, TablaLlenaFalla) {
    GestorMateriales g;
    ASSERT_EQ(g.Init(GestorMateriales::kCapacidadGlobal), 0);
    for (int i = 0; i < 1024; i++) ASSERT_EQ(g.CreaMaterial(1, 1, false), i);
    // The 1024 texels used are far from filling a page, so it is the table that runs out. The
    // refused call must leave the count as it was.
    EXPECT_EQ(g.CreaMaterial(1, 1, false), -1);
    EXPECT_EQ(g.GetNumMateriales(), 1024);
}

TEST(GestorMateriales, NombresSinCasoYAliasExactos) {
    GestorMateriales g;
    ASSERT_EQ(g.Init(4), 0);
    ASSERT_EQ(g.CreaMaterial(8, 8, false), 0);
    std::strcpy(g.GetMaterial(0)->nombre, "Ladrillo");
    g.AddAlias("Muro", 0);
    // Only material 0 exists: an alias stores the number it is given, without needing a material
    // there.
    g.AddAlias("Muro", 2);
    EXPECT_EQ(g.FindMaterial("LADRILLO"), 0);
    EXPECT_EQ(g.FindMaterial("piedra"), -1);
    EXPECT_EQ(g.FindAlias("Muro"), 2) << "the last alias of the name";
    EXPECT_EQ(g.FindAlias("muro"), -1);
    GestorMateriales sinIniciar;
    EXPECT_EQ(sinIniciar.FindMaterial("Ladrillo"), -1);
}

TEST(GestorMateriales, ConmutaBandasDosVecesRestauraTodo) {
    GestorMateriales g;
    ASSERT_EQ(g.Init(8), 0);
    // The heights are all multiples of 8, so each material covers whole bands.
    const uint32_t tam[][2] = {{64, 32}, {16, 16}, {128, 8}, {8, 128}};
    for (auto& t : tam) ASSERT_GE(g.CreaMaterial(t[0], t[1], false), 0);
    for (int i = 0; i < 4; i++) {
        GEInfoMaterial* m = g.GetMaterial(i);
        // The texels are written with the plain stride of 256, which holds only until the layout
        // is switched. The pattern mixes x, y and the material number, so a texel read from the
        // wrong place shows up: material 1 at (2, 3) holds 14 + 9 + 1 = 24.
        for (uint32_t y = 0; y < m->alto; y++)
            for (uint32_t x = 0; x < m->ancho; x++) m->texeles[256 * y + x] = uint8_t(x * 7 + y * 3 + i);
    }
    std::vector<uint8_t*> antes;
    for (int i = 0; i < 4; i++) antes.push_back(g.GetMaterial(i)->texeles);
    std::vector<uint8_t> pagina(g.GetPagina(0), g.GetPagina(0) + 65536);

    ASSERT_TRUE(g.ConmutaBandas());
    EXPECT_TRUE(g.IsBandas());
    for (int i = 0; i < 4; i++) {
        const GEInfoMaterial* m = g.GetMaterial(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(m->flags, uint32_t(GEInfoMaterial::FLAG_BANDAS));
        // Steps of 3 and 5 are not multiples of 8, so the samples fall on different rows within
        // the bands.
        for (uint32_t y = 0; y < m->alto; y += 3)
            for (uint32_t x = 0; x < m->ancho; x += 5) ASSERT_EQ(Texel(*m, x, y), uint8_t(x * 7 + y * 3 + i));
    }
    ASSERT_TRUE(g.ConmutaBandas());
    EXPECT_FALSE(g.IsBandas());
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(g.GetMaterial(i)->texeles, antes[size_t(i)]);
        EXPECT_EQ(g.GetMaterial(i)->flags, 0u);
    }
    // The whole page is compared, so texels outside the four materials must come back unchanged
    // too.
    EXPECT_EQ(0, std::memcmp(pagina.data(), g.GetPagina(0), 65536));
}

namespace {

// Lowest byte first: 0x40000000 is written as 00 00 00 40.
void U32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}

// One named material entry: a w x h texture of the given texel and a grey palette.
void Entrada(std::vector<uint8_t>& b, const char* nombre, uint32_t w, uint32_t h, uint8_t texel) {
    // A first word of 0 marks an entry that carries a texture. With its name of 32 bytes and
    // palette of 768, a 16x16 entry takes 12 + 32 + 768 + 256 = 1068 bytes.
    U32(b, 0);
    U32(b, w);
    U32(b, h);
    char n[32] = {};
    std::strncpy(n, nombre, 31);
    b.insert(b.end(), n, n + 32);
    for (int i = 0; i < 256; i++) b.insert(b.end(), 3, uint8_t(i));
    b.insert(b.end(), size_t(w) * h, texel);
}

// Each call leaves one use of the shared manager counted, even when the read fails, so the caller
// must pair it with BajaUsoMateriales.
int LeeModelo(const std::vector<uint8_t>& b, std::vector<int32_t>& mapa, const GETransformacionColor* t1 = nullptr,
              const GETransformacionColor* t2 = nullptr, const GETransformacionColor* t3 = nullptr) {
    FicheroMemoria f(b);
    GELectorMalla l;
    if (l.Init(&f, t1, t2, t3) != 0) return -1;
    return l.LeeMateriales(true, mapa);
}

} // namespace

TEST(GestorMateriales, DosModelosConLaMismaTexturaCompartenMaterialConAlias) {
    std::vector<uint8_t> a, b;
    U32(a, 2);
    Entrada(a, "Madera", 16, 16, 5);
    U32(a, 3); // an entry of another kind, skipped whole
    U32(a, 1);
    U32(a, 2);
    U32(a, 3);
    U32(b, 1);
    Entrada(b, "Tabla", 16, 16, 5);
    std::vector<int32_t> ma, mb;
    ASSERT_EQ(LeeModelo(a, ma), 0);
    ASSERT_EQ(LeeModelo(b, mb), 0);
    GestorMateriales& g = GetGestorMaterialesGlobal();
    EXPECT_EQ(g.GetNumMateriales(), 1);
    // The map keeps one element per entry of the file, with -1 for the skipped one, so later
    // entries keep their positions.
    EXPECT_EQ(ma, (std::vector<int32_t>{0, -1}));
    EXPECT_EQ(mb, (std::vector<int32_t>{0}));
    EXPECT_EQ(g.FindMaterial("madera"), 0);
    // Texels and palette match those of "Madera", so the second name becomes an alias instead of a
    // new material.
    EXPECT_EQ(g.FindAlias("Tabla"), 0);
    EXPECT_EQ(g.GetMaterial(0)->paleta->numFilas, 2);
    EXPECT_EQ(GetUsoMateriales(), 2);
    BajaUsoMateriales();
    EXPECT_TRUE(g.IsIniciado());
    BajaUsoMateriales();
    EXPECT_FALSE(g.IsIniciado()) << "the last user releases the shared manager";
}

TEST(GestorMateriales, BloqueDeMaterialesMalo) {
    struct Caso {
        const char* que;
        std::vector<uint8_t> b;
        int esperado;
    };
    std::vector<uint8_t> corto, tamano, alto, salto, cuenta;
    U32(corto, 1);
    Entrada(corto, "x", 8, 8, 1);
    corto.resize(corto.size() - 1);
    U32(tamano, 1);
    Entrada(tamano, "x", 100, 64, 1);
    U32(alto, 1);
    Entrada(alto, "x", 32, 12, 1);
    U32(salto, 1);
    // The entry of kind 3 above is followed by three words. Taken as words in the same way,
    // 0x40000000 is 2^32 bytes, which would wrap to 0 in 32-bit arithmetic.
    U32(salto, 0x40000000);
    U32(cuenta, 0xFFFFFFFF);
    // A fault inside an entry gives 7, while a count that is missing or too large gives 4.
    const Caso casos[] = {{"short texels", corto, 7},      {"100 wide", tamano, 7},           {"12 high", alto, 7},
                          {"skip past the end", salto, 7}, {"count past the end", cuenta, 4}, {"empty", {}, 4}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<int32_t> mapa;
        EXPECT_EQ(LeeModelo(c.b, mapa), c.esperado);
        BajaUsoMateriales();
    }
    EXPECT_EQ(GetUsoMateriales(), 0);
}

TEST(GestorMateriales, FilasDeLasTransformacionesDelEscenario) {
    GETransformacionColor rojo, verde, azul;
    ASSERT_TRUE(rojo.InitColor(255, 0, 0, GETransformacionColor::TIPO_TINTE));
    ASSERT_TRUE(verde.InitColor(0, 255, 0, GETransformacionColor::TIPO_TINTE));
    ASSERT_TRUE(azul.InitColor(0, 0, 255, GETransformacionColor::TIPO_TINTE));
    struct Caso {
        const char* que;
        const GETransformacionColor *t1, *t2, *t3;
        int32_t filas;
    };
    // Row 0 keeps the plain colours and each transformation adds one: 1 + 3 = 4 and 1 + 1 = 2.
    const Caso casos[] = {{"three", &rojo, &verde, &azul, 4}, {"first only", &rojo, nullptr, nullptr, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> b;
        U32(b, 1);
        Entrada(b, "Gris", 4, 4, 200);
        std::vector<int32_t> mapa;
        ASSERT_EQ(LeeModelo(b, mapa, c.t1, c.t2, c.t3), 0);
        // The material is number 0 in both cases because the release at the end of each pass
        // empties the shared manager.
        GEPaleta* p = GetGestorMaterialesGlobal().GetMaterial(0)->paleta;
        ASSERT_EQ(p->numFilas, c.filas);
        const uint16_t gris = p->GetFilaDirecta(0)[200];
        // Grey 200 packed as 5-6-5 bits: 25 << 11, 50 << 5 and 25 give 0xCE59.
        EXPECT_EQ(gris, uint16_t(((200 >> 3) << 11) | ((200 >> 2) << 5) | (200 >> 3)));
        EXPECT_NE(p->GetFilaDirecta(1)[200], gris) << "tinted";
        // Rows 2 and 3 exist only when all three transformations were given.
        if (c.filas == 4) {
            EXPECT_NE(p->GetFilaDirecta(2)[200], p->GetFilaDirecta(3)[200]);
        }
        BajaUsoMateriales();
    }
}
