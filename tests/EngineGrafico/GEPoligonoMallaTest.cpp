// Polygon records: both stored forms, the reversed vertex order, 4.12 coordinates, errors and pools.
#include "EngineGrafico/GEPoligonoMalla.h"

#include "EngineGrafico/GestorMateriales.h"
#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds a record byte by byte. U16 and U32 append the low byte first, so U16(0x1234) gives 34 12,
// and each call returns the object itself so that a whole record can be written as one chain.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    Bytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    // The bit pattern is copied without converting the value: F(1.0f) appends 0x3F800000, low byte
    // first.
    Bytes& F(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
};

struct Lectura {
    GEPoolPoligonos pools;
    GEPoligonoMalla poli;
    // The stream and the reader live only for this call, while the pools and the polygon stay in
    // the struct for the test to inspect. A failed Init gives -1, which matches none of the codes
    // expected from Lee below.
    int Lee(const Bytes& b, bool compacto, const uint32_t* mapa = nullptr, uint32_t n = 0,
            GestorMateriales* g = nullptr) {
        FicheroMemoria f(b.b);
        GELectorPoligono l;
        if (l.Init(&pools, &f, &poli) != 0) return -1;
        return l.Lee(compacto, mapa, n, g);
    }
    Lectura() { pools.Crea(4, 2); }
};

} // namespace

TEST(GEPoligonoMalla, FormaCompletaInvierteVerticesYPasaA412) {
    Lectura l;
    Bytes b;
    // Count and material come first, then index, u and v for each vertex, all 32 bits wide.
    // Coordinates are scaled by 4096 and kept whole: 0.5 gives 2048, and -0.0003 gives -1.2288,
    // kept as -1 and not the -2 of a floor.
    b.U32(3).U32(9).U32(0x10007).F(0.5f).F(-0.25f).U32(8).F(0.0003f).F(-0.0003f).U32(9).F(0.0f).F(1.0f);
    ASSERT_EQ(l.Lee(b, false), 0);
    ASSERT_EQ(l.poli.numVertices, 3);
    EXPECT_EQ(l.poli.material, 9);
    const uint16_t* ind = l.pools.GetIndices(l.poli);
    const CoordPoligono* c = l.pools.GetCoords(l.poli);
    // A, B, C in the file are kept C, B, A; an index keeps its low 16 bits.
    EXPECT_EQ(ind[0], 9);
    EXPECT_EQ(ind[1], 8);
    EXPECT_EQ(ind[2], 7);
    EXPECT_EQ(c[2].u, 2048.0f);
    EXPECT_EQ(c[2].v, -1024.0f);
    EXPECT_EQ(c[1].u, 1.0f);
    EXPECT_EQ(c[1].v, -1.0f);
    EXPECT_EQ(c[0].v, 4096.0f);
}

TEST(GEPoligonoMalla, FormaCompactaGuardaValores412) {
    Lectura l;
    Bytes b;
    // Count and material take one byte each here and the rest 16 bits. Material byte 1 selects
    // mapa[1] = 41, and -2048 travels as 0xF800, so it has to be read back as signed.
    b.U8(2).U8(1).U16(5).U16(uint16_t(-2048)).U16(100).U16(6).U16(1).U16(2);
    const uint32_t mapa[] = {40, 41};
    ASSERT_EQ(l.Lee(b, true, mapa, 2), 0);
    EXPECT_EQ(l.poli.material, 41);
    EXPECT_EQ(l.pools.GetIndices(l.poli)[0], 6);
    EXPECT_EQ(l.pools.GetCoords(l.poli)[1].u, -2048.0f);
    EXPECT_EQ(l.pools.GetCoords(l.poli)[1].v, 100.0f);
}

TEST(GEPoligonoMalla, ErroresDejanElRegistroVacio) {
    struct Caso {
        const char* que;
        Bytes b;
        bool compacto;
        int esperado;
    };
    Caso casos[] = {
        {"compact count 0", Bytes().U8(0).U8(0), true, 6},
        {"full count above 255", Bytes().U32(256).U32(0), false, 6},
        {"short head", Bytes().U32(3), false, 5},
        {"short index", Bytes().U8(2).U8(0).U16(1).U16(0).U16(0).U8(1), true, 7},
        {"short coordinates", Bytes().U32(1).U32(0).U32(4).F(1.0f), false, 8},
        {"material outside the map", Bytes().U8(1).U8(2).U16(0).U16(0).U16(0), true, 5},
        {"full material above 16 bits", Bytes().U32(1).U32(0x10000).U32(0).F(0).F(0), false, 5},
    };
    const uint32_t mapa[] = {0, 1};
    for (Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Lectura l;
        // A stale count is planted first, so the zero checked below must come from the failed read
        // and not from the initial state.
        l.poli.numVertices = 9;
        EXPECT_EQ(l.Lee(c.b, c.compacto, c.compacto ? mapa : nullptr, 2), c.esperado);
        EXPECT_EQ(l.poli.numVertices, 0);
    }
}

TEST(GEPoligonoMalla, SinStreamNiPools) {
    GEPoolPoligonos pools;
    GEPoligonoMalla p;
    GELectorPoligono l;
    EXPECT_EQ(l.Init(&pools, nullptr, &p), 2);
    FicheroMemoria f;
    EXPECT_EQ(l.Init(nullptr, &f, &p), 4);
    EXPECT_EQ(l.Init(&pools, &f, nullptr), 4);
    EXPECT_EQ(l.Lee(false), 1);
}

TEST(GEPoligonoMalla, AjustaDejaLaCapacidadJustaYResuelveConservaLasListas) {
    GEPoolPoligonos pools;
    ASSERT_EQ(pools.Crea(2, 0), 0);
    EXPECT_EQ(pools.indices.paso, 1);
    GEPoligonoMalla a, b, vacio;
    ASSERT_EQ(a.Reserva(3, 1, pools), 0);
    ASSERT_EQ(b.Reserva(4, 2, pools), 0);
    EXPECT_GE(pools.indices.capacidad, 7);
    // The last entry of the second list is marked before Ajusta trims the pools to the 3 + 4 = 7
    // entries in use; reading it back after Resuelve shows that the list survived.
    pools.GetIndices(b)[3] = 77;
    pools.Ajusta();
    EXPECT_EQ(pools.indices.capacidad, pools.indices.cuenta);
    EXPECT_EQ(pools.coords.capacidad, 7);
    pools.Resuelve(a);
    pools.Resuelve(b);
    pools.Resuelve(vacio);
    EXPECT_EQ(b.numVertices, 4);
    EXPECT_EQ(pools.GetIndices(b)[3], 77);
    EXPECT_EQ(vacio.numVertices, 0);
    EXPECT_EQ(pools.GetIndices(vacio), nullptr);
}

TEST(GEPoligonoMalla, ConMaterialesLasCoordenadasPasanAUnidadesDeTexel) {
    GestorMateriales g;
    ASSERT_EQ(g.Init(4), 0);
    ASSERT_EQ(g.CreaMaterial(64, 32, false), 0);
    Lectura l;
    Bytes b;
    b.U8(1).U8(0).U16(0).U16(4096).U16(2048);
    ASSERT_EQ(l.Lee(b, true, nullptr, 0, &g), 0);
    // One whole texture (4096) lands on the centre of the last texel, in 1/65536 of a texel: 4096
    // * 1008 + 32768 = 4161536, which is 63.5 texels. For v, half of 32 rows gives 1048576, or 16
    // texels.
    EXPECT_EQ(l.pools.GetCoords(l.poli)[0].u, 4096.0f * (64 * 16 - 16) + 32768.0f);
    EXPECT_EQ(l.pools.GetCoords(l.poli)[0].v, 2048.0f * (32 * 16 - 16) + 32768.0f);
    Bytes otro;
    otro.U8(1).U8(3).U16(0).U16(0).U16(0);
    EXPECT_EQ(l.Lee(otro, true, nullptr, 0, &g), 5) << "a material the manager does not have";
}
