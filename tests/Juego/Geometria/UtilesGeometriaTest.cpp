// The small shared helpers: plane heights, scaling and turning, the rectangle test, trace types and
// the world's collections.
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEAreaDibujo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pins down the results and edge cases of small geometry helpers and lookups, using values written
// in the tests, with no map loaded. Most tests stand alone; the last one swaps the shared g_Mundo
// pointer and must put it back.
TEST(UtilesGeometriaTest, AlturaDePlanoPlanoEInclinado) {
    PoligonoSuelo p;
    p.a = 0.5f, p.b = -2.0f, p.c = 7.0f;
    // With this flag the height is c alone. At x 1e6 and y -1e6 the slopes would otherwise add
    // 2,500,000 to the 7.
    p.flags |= PoligonoSuelo::kPlano;
    for (float x : {0.0f, 1e6f, -3e4f}) EXPECT_FLOAT_EQ(GetAlturaPlano(&p, x, -x), 7.0f);
    p.flags &= ~PoligonoSuelo::kPlano;
    // Far outside any outline the surface is extended.
    EXPECT_FLOAT_EQ(GetAlturaPlano(&p, 1000, 10), 0.5f * 1000 - 20 + 7);
}

TEST(UtilesGeometriaTest, EscalaYGiro) {
    Vec3 v{1, -2, 3};
    Escala(v, v, 2); // in place
    EXPECT_FLOAT_EQ(v.x, 2);
    EXPECT_FLOAT_EQ(v.y, -4);
    EXPECT_FLOAT_EQ(v.z, 6);
    Vec3 cero;
    Escala(cero, v, 0);
    EXPECT_EQ(cero.x, 0.0f);
    EXPECT_TRUE(std::signbit(cero.y)); // -4 * 0 is -0
    Vec2 w{3, 4};
    Escala(w, w, -1);
    EXPECT_FLOAT_EQ(w.x, -3);
    EXPECT_FLOAT_EQ(w.y, -4);
    // A quarter turn about the vertical axis, then placed at the base.
    Vec3 r;
    // The last two arguments are cosine 0 and sine 1. The offset (1, 0) turns into (0, 1), z is
    // not turned, and adding the base gives (10, 21, 35).
    RotaTraslada(r, Vec3{10, 20, 30}, Vec3{1, 0, 5}, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.y, 21);
    EXPECT_FLOAT_EQ(r.z, 35);
}

// Left and top edges count as inside, so x 10 with width 5 covers 10 to 14. Zero or negative sizes
// hold no point. In the last case x plus width exceeds the int32 range, yet the point must still
// be found inside.
TEST(UtilesGeometriaTest, PuntoEnRectExcluyeLosBordesDerechoEInferior) {
    struct Caso {
        GERectangulo r;
        int32_t x, y;
        bool dentro;
    } casos[] = {
        {{10, 20, 5, 5}, 10, 20, true},
        {{10, 20, 5, 5}, 14, 24, true},
        {{10, 20, 5, 5}, 15, 22, false},
        {{10, 20, 5, 5}, 12, 25, false},
        {{10, 20, 5, 5}, 9, 22, false},
        {{10, 20, 0, 5}, 10, 20, false},
        {{10, 20, 5, 0}, 10, 20, false},
        {{10, 20, -5, 5}, 8, 22, false},
        {{INT32_MAX - 1, 0, 100, 1}, INT32_MAX, 0, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PuntoEnRect(c.r, c.x, c.y), c.dentro) << c.r.x << "," << c.r.ancho << " " << c.x << "," << c.y;
}

// Only whole names match, so ALIAD does not find ALIADO. Unknown, empty and null names all give 0.
TEST(UtilesGeometriaTest, BuscaTipoTrazaSinMayusculas) {
    EXPECT_EQ(BuscaTipoTraza("aliado"), 4);
    EXPECT_EQ(BuscaTipoTraza("AliadoChusma"), 5);
    EXPECT_EQ(BuscaTipoTraza("ALEMAN"), 3);
    EXPECT_EQ(BuscaTipoTraza(""), 0);
    EXPECT_EQ(BuscaTipoTraza("ALIAD"), 0);
    EXPECT_EQ(BuscaTipoTraza(nullptr), 0);
    EXPECT_EQ(TablaTiposTraza[1].color, 0x000000FFu);
    EXPECT_STREQ(TablaSubtiposTraza[6].nombre, "SUBTIPO_5");
}

TEST(UtilesGeometriaTest, ColeccionesDelMundo) {
    Mundo* anterior = g_Mundo;
    g_Mundo = nullptr;
    EXPECT_EQ(GetColeccionBichos(), nullptr);
    EXPECT_EQ(GetListaEntes(), nullptr);
    Mundo m;
    g_Mundo = &m;
    EXPECT_EQ(GetColeccionBichos(), &m.bichos);
    EXPECT_EQ(GetListaEntes(), &m.entes);
    // Must run before m goes out of scope, or g_Mundo would keep pointing at a destroyed world.
    g_Mundo = anterior;
}

} // namespace
