/*
 * Checks plane sectors bounded by two edges from an apex: how points and angles are classed, how a
 * direction is limited to the sector and how two sectors intersect. Sectors are built from
 * vectors, points or binary angles, where 2^32 is a full turn, and run counterclockwise from the
 * first edge to the second. The initialisers take the second edge before the first, so the helpers
 * here swap the order for their callers. The last test covers the uniform names and their ids.
 */
#include "Juego/Animacion/SectorAngular.h"
#include "Juego/Animacion/TablaUniformes.h"

#include <gtest/gtest.h>

namespace {

SectorAngular Sector(float b1x, float b1y, float b2x, float b2y) {
    SectorAngular s;
    const float o[2] = {0, 0}, v1[2] = {b1x, b1y}, v2[2] = {b2x, b2y};
    s.InitVectores(o, v2, v1, true);
    return s;
}

} // namespace

TEST(SectorAngular, ClasesDeLosCuatroCuadrantes) {
    const SectorAngular recto = Sector(1, 0, 0, 1);
    const SectorAngular invertido = Sector(0, 1, 1, 0);
    EXPECT_TRUE(recto.valido);
    EXPECT_FALSE(invertido.valido);
    EXPECT_EQ(recto.angulo1, 0u);
    EXPECT_EQ(recto.angulo2, 0x40000000u);
    // The codes add 1 for a point counterclockwise of the first edge and 2 for one clockwise of
    // the second. For the sector from 0 to 90 degrees, (1,-1) is only clockwise of the second
    // edge, so 2, and (1,1) is both, so 3.
    struct Caso {
        float x, y;
        int32_t recto, invertido;
    } casos[] = {
        {1, 1, 3, 0},
        {1, -1, 2, 2},
        {-1, 1, 1, 1},
        {-1, -1, 0, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(recto.ClasificaPunto(c.x, c.y), c.recto);
        // The apex is the origin, so absolute and relative points agree, and the factor 7 shows
        // that only direction counts.
        EXPECT_EQ(recto.ClasificaPuntoAbs(c.x * 7, c.y * 7), c.recto);
        EXPECT_EQ(invertido.ClasificaPunto(c.x, c.y), c.invertido);
    }
    // The apex has no direction.
    EXPECT_EQ(recto.ClasificaPuntoAbs(0, 0), SectorAngular::FUERA);
    EXPECT_EQ(recto.ClasificaAngulo(0x20000000u), SectorAngular::DENTRO);
}

TEST(SectorAngular, InitPorPuntosTomaElTercerPuntoComoPrimerBorde) {
    SectorAngular s;
    const float o[2] = {10, 10}, p2[2] = {10, 20}, p3[2] = {20, 10};
    EXPECT_TRUE(s.Init(o, p2, p3, false));
    EXPECT_FLOAT_EQ(s.borde1[0], 10);
    EXPECT_FLOAT_EQ(s.borde2[1], 10);
    // The second edge points to 90 degrees, yet its angle is still 0: with false the angles are
    // not worked out. The edges keep their full length of 10.
    EXPECT_EQ(s.angulo2, 0u);
    EXPECT_FALSE(s.Init(o, p3, p2, false));
}

TEST(SectorAngular, LimitaDireccionAlBordeMasCercano) {
    const SectorAngular s = Sector(1, 0, 0, 1);
    struct Caso {
        float v[2];
        float esperado[2];
    } casos[] = {
        {{2, 3}, {2, 3}},     // inside stays
        {{1, -0.1f}, {1, 0}}, // just past the first edge
        {{-0.1f, 1}, {0, 1}}, // just past the second edge
        {{-1, -1}, {0, 1}},   // halfway outside: the second edge
        {{-1, -0.9f}, {0, 1}}, {{-0.9f, -1}, {1, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "," << c.v[1]);
        // The call changes the vector in place, so it works on a copy and the case stays intact.
        // At (-1,-0.9), about 222 degrees, the second edge is 132 degrees away and the first 138,
        // so the second wins.
        float v[2] = {c.v[0], c.v[1]};
        s.LimitaDireccion(v);
        EXPECT_FLOAT_EQ(v[0], c.esperado[0]);
        EXPECT_FLOAT_EQ(v[1], c.esperado[1]);
    }
    float d[2];
    const float p[2] = {-5, -5};
    s.GetDireccion(p, d);
    EXPECT_FLOAT_EQ(d[0], 0);
    EXPECT_FLOAT_EQ(d[1], 1);
}

TEST(SectorAngular, IntersectaDaElSectorComun) {
    // Edges by binary angle, in eighths of a turn.
    auto Octantes = [](uint32_t a1, uint32_t a2) {
        SectorAngular s;
        s.InitAngulos(0, 0, a2 * 0x20000000u, a1 * 0x20000000u, false);
        return s;
    };
    const SectorAngular esto = Octantes(0, 2); // 0 to 90 degrees
    struct Caso {
        uint32_t a1, a2;
        int32_t codigo;
        float primero, segundo; // expected edge directions of the result, in eighths
    } casos[] = {
        {0, 1, 3, -1, -1}, // inside: its own edges (checked below)
        {7, 1, 6, 0, 1},   {7, 3, 4, 0, 2}, {1, 3, 5, 1, 2}, {3, 5, 0, 0, 0}, {5, 7, 2, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.a1 << "-" << c.a2);
        SectorAngular otro = Octantes(c.a1, c.a2);
        SectorAngular salida;
        const int32_t codigo = esto.Intersecta(otro, &salida);
        EXPECT_EQ(codigo, c.codigo);
        EXPECT_EQ(esto.Intersecta(otro, nullptr), codigo);
        if (codigo < 3) {
            EXPECT_FALSE(salida.valido);
            continue;
        }
        EXPECT_TRUE(salida.valido);
        if (codigo == 3) {
            EXPECT_FLOAT_EQ(salida.borde1[0], otro.borde1[0]);
            EXPECT_FLOAT_EQ(salida.borde2[1], otro.borde2[1]);
            continue;
        }
        // The row with -1 has left the loop by now. Converting a negative float to an unsigned
        // integer is undefined, so it must not get here.
        SectorAngular e1 = Octantes(uint32_t(c.primero), uint32_t(c.segundo));
        EXPECT_NEAR(salida.borde1[0], e1.borde1[0], 1e-6);
        EXPECT_NEAR(salida.borde1[1], e1.borde1[1], 1e-6);
        EXPECT_NEAR(salida.borde2[0], e1.borde2[0], 1e-6);
        EXPECT_NEAR(salida.borde2[1], e1.borde2[1], 1e-6);
    }
}

TEST(TablaUniformes, IdsYNombres) {
    EXPECT_EQ(GetIdUniforme("UNIFORME_SS"), 34);
    EXPECT_EQ(GetIdUniforme("uniforme_ss"), kUniformeNinguno);
    EXPECT_EQ(GetIdUniforme("UNIFORME_JAPO_ALMIRANTE"), 19);
    // 0 is a real uniform, so a failed look-up needs its own value. Case counts in these names.
    EXPECT_EQ(GetIdUniforme("UNIFORME_METRALLERO"), 0);
    EXPECT_EQ(GetIdUniforme(""), kUniformeNinguno);
    EXPECT_STREQ(GetNombreUniforme(16), "UNIFORME_CARCELERO_JAPO");
    EXPECT_STREQ(GetNombreUniforme(36), "UNIFORME_OFICINISTA");
    EXPECT_EQ(GetNombreUniforme(37), nullptr);
    EXPECT_EQ(GetNombreUniforme(-1), nullptr);
    for (int32_t id = 0; id < 37; id++) {
        SCOPED_TRACE(id);
        ASSERT_NE(GetNombreUniforme(id), nullptr);
        EXPECT_EQ(GetIdUniforme(GetNombreUniforme(id)), id);
    }
}
