// Packed tile files: colour tables, the block decoder, opening every version through the
// builder, the five-viewpoint row order, substitutions and files that must be refused.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVista.h"
#include "EntornoEscena.h"
#include "EntornoTiles.h"

#include <gtest/gtest.h>

// The tests sit in the helpers' namespace: a using directive would reach the next files of a unity batch.
namespace tiles_prueba {

namespace {

// Wraps one picture as the sole row of a single viewpoint, so tests can look it up as entry (0,
// 0).
FicheroTilesEscrito UnaImagen(uint32_t version, ImagenTilesEscrita im) {
    FicheroTilesEscrito f;
    f.version = version;
    f.puntosVista.push_back({std::move(im)});
    return f;
}

} // namespace

// The 320 codes are 256 luminance, 32 Cb and 32 Cr values. With all of them equal, the first and
// last entries must agree whatever the index.
TEST(GEColoresYCbCr, CodigosA128DanGrisMedio) {
    uint8_t codigos[320];
    std::fill(codigos, codigos + 320, 128);
    GEColoresYCbCr c;
    ASSERT_TRUE(c.Crea(codigos, nullptr));
    // In 565 this is red 15, green 32 and blue 15, the middle of each range.
    EXPECT_EQ(c.GetTabla(0)[0], 0x7C0F);
    EXPECT_EQ(c.GetTabla(0)[GEColoresYCbCr::kEntradas - 1], 0x7C0F);
    // Without a transformation the second set falls back to the plain colours.
    EXPECT_EQ(c.GetTabla(1), c.GetTabla(0));
    c.A555();
    // Red and green move down one bit and green loses its lowest: 0x7C0F becomes 0x3E0F, that is
    // red 15, green 16 and blue 15.
    EXPECT_EQ(c.GetTabla(0)[0], ((0x7C0F >> 1) & 0x7FE0) | (0x7C0F & 0x1F));
}

TEST(GEColoresYCbCr, IndiceDeCadaCombinacion) {
    // Luminance i, Cb and Cr lists spread apart: each entry's colour is that of its own triple.
    uint8_t codigos[320];
    for (int i = 0; i < 256; i++) codigos[i] = uint8_t(i);
    // Cb rises from 0 to 248 while Cr falls from 255 to 7, so an index that swapped the two lists
    // would give another colour.
    for (int i = 0; i < 32; i++) codigos[256 + i] = uint8_t(i * 8), codigos[288 + i] = uint8_t(255 - i * 8);
    GEColoresYCbCr c;
    ASSERT_TRUE(c.Crea(codigos, nullptr));
    struct Caso {
        uint32_t yh, yl, cb, cr;
    };
    // The two ends of the table and two mixed points. For {3, 9, 17, 4} the luminance is 3 * 16 +
    // 9 = 57, Cb is 136 and Cr is 255 - 32 = 223.
    for (Caso k : {Caso{0, 0, 0, 0}, Caso{15, 15, 31, 31}, Caso{3, 9, 17, 4}, Caso{8, 1, 0, 30}}) {
        SCOPED_TRACE(testing::Message() << k.yh << " " << k.yl << " " << k.cb << " " << k.cr);
        EXPECT_EQ(c.GetTabla(0)[GEColoresYCbCr::Indice(k.yh, k.yl, k.cb, k.cr)],
                  GEColoresYCbCr::Color565(int32_t(k.yh * 16 + k.yl), int32_t(k.cb * 8), int32_t(255 - k.cr * 8)));
    }
}

// Packs a block by hand from known fields and checks each decoded pixel against an index worked
// out separately. The block is 14 words: one with the high luminances, five of chroma and eight of
// low luminance.
TEST(DecodificaBloqueTile, CadaPixelTomaSuCuartoSuCromaYSuLuminancia) {
    std::vector<uint16_t> tabla(GEColoresYCbCr::kEntradas);
    // The unsigned product wraps, which is well defined, and its high half scatters the colours.
    // Neighbouring indices thus get unrelated values and a slightly wrong index is noticed.
    for (uint32_t i = 0; i < tabla.size(); i++) tabla[i] = uint16_t((i * 2654435761u) >> 16);
    uint32_t altas[4] = {1, 7, 12, 15};
    uint32_t croma[16];
    for (uint32_t s = 0; s < 16; s++) croma[s] = (s * 61 + 5) & 0x3FF;
    uint32_t w[14] = {};
    // One nibble per 4 x 4 quarter, the first in bits 12 to 15, giving 0x17CF here.
    w[0] = altas[0] << 12 | altas[1] << 8 | altas[2] << 4 | altas[3];
    // Sixteen 10-bit codes fill words 1 to 5 from the highest bit down, without padding. Code 3
    // takes bits 30 to 39, so it is split between words 1 and 2, which the decoder has to handle.
    for (uint32_t s = 0; s < 16; s++)
        for (uint32_t b = 0; b < 10; b++)
            if (croma[s] & (0x200u >> b)) w[1 + (10 * s + b) / 32] |= 0x80000000u >> ((10 * s + b) % 32);
    // One word per pixel row, with the leftmost pixel in the top nibble.
    for (uint32_t y = 0; y < 8; y++)
        for (uint32_t x = 0; x < 8; x++) w[6 + y] |= ((x * 3 + y * 5) & 15) << (28 - 4 * x);
    uint8_t bloque[56];
    for (int k = 0; k < 14; k++)
        for (int b = 0; b < 4; b++) bloque[4 * k + b] = uint8_t(w[k] >> (8 * b));
    // Rows are 10 pixels apart, which is the 20 bytes passed as pitch, so two pixels of each row
    // must stay untouched.
    uint16_t out[8 * 10] = {};
    DecodificaBloqueTile(tabla.data(), out, 20, bloque); // a pitch wider than the block
    for (uint32_t y = 0; y < 8; y++)
        for (uint32_t x = 0; x < 8; x++) {
            // Chroma covers 2 x 2 pixels and high luminance 4 x 4. Pixel (5, 2) takes chroma cell
            // 6 and quarter 1, so its index is 7 * 16384 + 371 * 16 + 9 = 120633.
            uint32_t s = (y / 2) * 4 + x / 2, q = (y / 4) * 2 + x / 4;
            uint32_t idx = altas[q] * 16384 + croma[s] * 16 + ((x * 3 + y * 5) & 15);
            ASSERT_EQ(out[y * 10 + x], tabla[idx]) << x << "," << y;
        }
    EXPECT_EQ(out[8], 0) << "past the block's width";
    // Luminance-low words all 0: every pixel is its sub-block's base[0].
    std::fill(bloque + 24, bloque + 56, 0);
    DecodificaBloqueTile(tabla.data(), out, 20, bloque);
    for (uint32_t y = 0; y < 8; y++)
        for (uint32_t x = 0; x < 8; x++)
            EXPECT_EQ(out[y * 10 + x], tabla[altas[(y / 4) * 2 + x / 4] * 16384 + croma[(y / 2) * 4 + x / 2] * 16]);
}

class FicheroTiles : public testing::Test {
protected:
    // The counter gives every attempt a new file name, so no test reads bytes left by an earlier
    // attempt. The result is that of AddFichero, with key 0 unless another is given.
    bool Abre(const std::vector<uint8_t>& datos, int clave = 0) {
        return cargador.AddFichero(clave, Escribe(dir, std::to_string(n++) + ".FCD", datos).c_str(), nullptr);
    }
    DirTemporal dir;
    GECargadorDinamicoDirecto cargador;
    int n = 0;
    void SetUp() override { ASSERT_TRUE(cargador.Init()); }
};

// Writes the same picture in both versions. Version 1 has no room for substitutions, so the one
// added here must be missing after loading.
TEST_F(FicheroTiles, VersionesUnoYDosPorElConstructor) {
    for (uint32_t version : {1u, 2u}) {
        SCOPED_TRACE(version);
        ImagenTilesEscrita im = Patron(130, 64, 3);
        im.valor = 77;
        im.sustituciones.push_back({9, 2, 0, Plano(64, 64, Rgb(200, 10, 10)).rgb});
        std::vector<uint8_t> f = EscribeFicheroTiles(UnaImagen(version, im));
        int clave = int(version);
        ASSERT_TRUE(Abre(f, clave));
        GEFicheroTiles* r = cargador.GetFichero(clave);
        ASSERT_NE(r, nullptr);
        // The version sits in the high half of its word: 2 is stored as 0x20000.
        EXPECT_EQ(r->version, version << 16);
        EntradaTablaTiles* e = cargador.GetTablaTiles(clave)->GetEntrada(0, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->nivel, 3u);
        EXPECT_EQ(e->valor, 77u);
        EXPECT_EQ(e->mapa.columnas, 3u); // 130 x 64: three columns, one row
        EXPECT_EQ(e->mapa.filas, 1u);
        uint32_t o = OffsetEntrada(f, 0, 0);
        // The pixel data follow the entry header, the grid of three 2-byte cells and, in version
        // 2, one 16-byte substitution. That is o + 22 for version 1 and o + 42 for version 2.
        EXPECT_EQ(e->inicioDatos, o + (version == 2 ? 20 : 16) + 6 + (version == 2 ? 16 : 0));
        EXPECT_EQ(e->mapa.sustituciones.size(), version == 2 ? 1u : 0u);
        for (uint32_t c = 0; c < 3; c++) EXPECT_NE(e->mapa.GetTile(c, 0), kSinTile);
        // The colour tables come from the file's codebook.
        GEColoresYCbCr ref;
        // The codebook is at byte 48. Building a second table from it and comparing a distant
        // entry shows that the loader used these codes.
        ref.Crea(f.data() + 48, nullptr);
        EXPECT_EQ(cargador.GetColores(clave)->GetTabla(0)[12345], ref.GetTabla(0)[12345]);
    }
}

TEST_F(FicheroTiles, CincoPuntosDeVistaEmpiezanPorElUltimo) {
    FicheroTilesEscrito f;
    // Each picture has its own width, from 64 to 320, so the width alone tells which viewpoint an
    // entry came from.
    for (uint32_t pv = 0; pv < 5; pv++) f.puntosVista.push_back({Plano(64 * (pv + 1), 64, Rgb(10, 20, 30))});
    std::vector<uint8_t> d = EscribeFicheroTiles(f);
    // The file's first row is viewpoint 4's picture.
    EXPECT_EQ(U32(d, OffsetEntrada(d, 0, 0) + 4), 320u);
    ASSERT_TRUE(Abre(d));
    // After loading, entries are reached by viewpoint number again, with the rotation of the rows
    // undone.
    for (int pv = 0; pv < 5; pv++) EXPECT_EQ(cargador.GetTablaTiles(0)->GetEntrada(pv, 0)->mapa.ancho, 64u * (pv + 1));
}

// Applies an event that matches nothing and then the right one, checking both the grid and the
// redraw asked of a view.
TEST_F(FicheroTiles, SustitucionCambiaLaCeldaYAvisaALasVistas) {
    ImagenTilesEscrita im = Patron(192, 128);
    im.sustituciones.push_back({5, 1, 1, Plano(64, 64, Rgb(255, 0, 0)).rgb});
    ASSERT_TRUE(Abre(EscribeFicheroTiles(UnaImagen(2, im)), 3));
    GEMapaTiles& m = cargador.GetTablaTiles(3)->GetEntrada(0, 0)->mapa;
    // The grid is 3 x 2, so six cells are copied before anything changes. Cell (1, 1) is index 1 *
    // 3 + 1 = 4 in this copy.
    std::vector<uint16_t> antes(m.rejilla.get(), m.rejilla.get() + 6);

    ServiciosEscenaPrueba servicios;
    GEEscena escena;
    // The scene takes the same number as the tile file's key, 3, so that the substitution finds
    // the scene whose views must be told.
    servicios.indiceEscena = 3;
    servicios.escena = &escena;
    GEVista* v = escena.CreaVista();
    ASSERT_NE(v, nullptr);
    cargador.AplicaSustitucion(3, 4); // no substitution names event 4
    EXPECT_EQ(std::vector<uint16_t>(m.rejilla.get(), m.rejilla.get() + 6), antes);
    EXPECT_EQ(v->regionesPedidas, 0u);
    cargador.AplicaSustitucion(3, 5);
    EXPECT_EQ(m.GetTile(1, 1), m.sustituciones[0].tile);
    EXPECT_NE(m.GetTile(1, 1), antes[4]);
    // One region for one changed cell; the event that matched nothing had left the count at 0.
    EXPECT_EQ(v->regionesPedidas, 1u);
}

// Starts from one good file and spoils a copy of it per case. The last two cases leave the bytes
// alone and use a key outside the accepted range.
TEST_F(FicheroTiles, FicherosMalosNoQuedan) {
    const std::vector<uint8_t> bueno = EscribeFicheroTiles(UnaImagen(2, Patron(130, 64)));
    // These positions are read from the good file, not fixed, so the cases still hit their fields
    // if the builder places things elsewhere.
    const uint32_t tabla = U32(bueno, 44), e = OffsetEntrada(bueno, 0, 0);
    struct Caso {
        const char* nombre;
        std::function<void(std::vector<uint8_t>&)> cambia;
        int clave;
    };
    const Caso casos[] = {
        {"tag", [](auto& f) { f[0] = 'X'; }, 0},
        {"version 3", [](auto& f) { PonU32(f, 4, 0x30000); }, 0},
        {"count 2", [](auto& f) { PonU32(f, 8, 2); }, 0},
        {"A 0", [&](auto& f) { PonU32(f, tabla, 0); }, 0},
        {"B 0", [&](auto& f) { PonU32(f, tabla + 4, 0); }, 0},
        {"A 9", [&](auto& f) { PonU32(f, tabla, 9); }, 0},
        {"B 11", [&](auto& f) { PonU32(f, tabla + 4, 11); }, 0},
        {"table past the end", [](auto& f) { PonU32(f, 44, uint32_t(f.size()) - 4); }, 0},
        {"entry past the end", [&](auto& f) { PonU32(f, tabla + 8, uint32_t(f.size()) - 8); }, 0},
        {"grid past the end", [&](auto& f) { PonU32(f, e + 8, 64 * 200); }, 0},
        {"257 columns", [&](auto& f) { PonU32(f, e + 4, 64 * 257); }, 0},
        {"lying substitution count", [&](auto& f) { PonU32(f, e + 16, 0x10000000); }, 0},
        {"tile beyond the entry's tiles", [&](auto& f) { f[e + 20] = 0x30; }, 0},
        {"cut in the last tile", [](auto& f) { f.resize(f.size() - 1); }, 0},
        {"key 8", [](auto&) {}, 8},
        {"key -1", [](auto&) {}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> f = bueno;
        c.cambia(f);
        EXPECT_FALSE(Abre(f, c.clave));
    }
    // The refused files tried under key 0 must not have left anything registered there.
    EXPECT_EQ(cargador.GetFichero(0), nullptr);
    EXPECT_FALSE(cargador.AddFichero(0, (dir / "NO.FCD").c_str(), nullptr));

    // Substitutions outside the grid, or naming a tile the entry lacks.
    for (auto [columna, fila, tile] : {std::tuple{3u, 0u, 0u}, std::tuple{0u, 1u, 0u}, std::tuple{0u, 0u, 50u}}) {
        SCOPED_TRACE(testing::Message() << columna << " " << fila << " " << tile);
        ImagenTilesEscrita im = Patron(130, 64);
        im.sustituciones.push_back({1, 0, 0, Plano(64, 64, 0).rgb});
        std::vector<uint8_t> f = EscribeFicheroTiles(UnaImagen(2, im));
        // Skips the 20-byte entry header and the 6-byte grid to reach the substitution, whose
        // column, row and tile are at bytes 4, 8 and 12.
        size_t s = OffsetEntrada(f, 0, 0) + 20 + 6;
        PonU32(f, s + 4, columna);
        PonU32(f, s + 8, fila);
        // A tile of 0 means that the builder's valid tile is kept, so the first two cases fail for
        // their position alone.
        if (tile) PonU32(f, s + 12, tile);
        EXPECT_FALSE(Abre(f));
    }
    // The unspoiled file still opens under key 0, which shows that the refusals came from the
    // changes and did not block the key.
    EXPECT_TRUE(Abre(bueno));
}

} // namespace tiles_prueba
