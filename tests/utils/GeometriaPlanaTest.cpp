// The float geometry helpers: the guarded quadratic solver, the segment-circle crossing and the
// winding point test of flat polygons.
#include "utils/GeometriaPlana.h"
#include "utils/Poligono2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(GeometriaPlana, SolveCuadratica) {
    struct Caso {
        float a, b, c;
        int raices;
        float r1, r2;
    };
    // With a = 0 the equation is linear: 2x - 4 = 0 gives the single root 2. A single root is
    // stored in both outputs, as in x² + 2x + 1, where both are -1.
    const Caso casos[] = {
        {1, -3, 2, 2, 1, 2}, {1, 2, 1, 1, -1, -1}, {0, 2, -4, 1, 2, 2},
        {1, 0, 1, 0, 0, 0},  {-1, 0, 4, 2, -2, 2}, // roots come ordered whatever the sign of a
        {0, 0, 0, 0, 0, 0},                        // nothing to solve
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(::testing::Message() << k.a << " " << k.b << " " << k.c);
        // The value -99 is no expected root, so an output the solver fails to write is noticed.
        float r1 = -99.0f, r2 = -99.0f;
        ASSERT_EQ(SolveCuadratica(k.a, k.b, k.c, r1, r2), k.raices);
        if (k.raices) {
            EXPECT_FLOAT_EQ(r1, k.r1);
            EXPECT_FLOAT_EQ(r2, k.r2);
        }
    }
    // Coefficients that would overflow report fewer roots, never an infinite one.
    float r1 = 0.0f, r2 = 0.0f;
    // Here b squared would be 1e60, far above the float maximum of about 3.4e38. The test leaves
    // the number of roots open and only asks that those reported are finite.
    const int n = SolveCuadratica(1e-30f, 1e30f, 1.0f, r1, r2);
    for (int i = 0; i < n; i++) EXPECT_TRUE(std::isfinite(i == 0 ? r1 : r2));
    EXPECT_EQ(SolveCuadratica(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, r1, r2), 0);
}

// The arguments are the start, the displacement (not the end point), the centre and the squared
// radius. "empieza dentro" starts at the centre (10, 0), moves by (10, 0) to x = 20 and so crosses
// once, on the way out.
TEST(GeometriaPlana, CorteSegmentoCirculo) {
    struct Caso {
        const char* nombre;
        float sx, sy, dx, dy;
        int cortes;
    };
    // Circle of radius 2 at (10, 0).
    const Caso casos[] = {
        {"atraviesa", 0, 0, 20, 0, 2}, {"acaba dentro", 0, 0, 10, 0, 1},  {"empieza dentro", 10, 0, 10, 0, 1},
        {"no llega", 0, 0, 5, 0, 0},   {"pasa de largo", 0, 5, 20, 0, 0}, {"tangente", 0, 2, 20, 0, 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        float t1 = 0.0f, t2 = 0.0f;
        // The radius is passed squared: 4 for a radius of 2. A tangent line counts as one cut.
        EXPECT_EQ(CorteSegmentoCirculo(k.sx, k.sy, k.dx, k.dy, 10.0f, 0.0f, 4.0f, t1, t2), k.cortes);
    }
    float t1 = 0.0f, t2 = 0.0f;
    ASSERT_EQ(CorteSegmentoCirculo(0, 0, 20, 0, 10, 0, 4, t1, t2), 2);
    // t1 and t2 are fractions of the displacement: the segment enters at x = 8 and leaves at x =
    // 12, and 8/20 = 0.4 and 12/20 = 0.6.
    EXPECT_FLOAT_EQ(t1, 0.4f);
    EXPECT_FLOAT_EQ(t2, 0.6f);
}

TEST(Poligono2D, ContienePuntoPorVueltas) {
    struct Caso {
        const char* nombre;
        float x, y;
        bool dentro;
    };
    // Points on a corner or on a side count as inside.
    const Caso casos[] = {
        {"centro", 5, 5, true},
        {"esquina", 0, 0, true},
        {"otra esquina", 10, 10, true},
        {"lado", 10, 3, true},
        {"lado inferior", 4, 0, true},
        {"fuera", 11, 5, false},
        {"diagonal fuera", -1, -1, false},
        {"encima", 5, 12, false},
    };
    Poligono2D antihorario, horario;
    ASSERT_EQ(antihorario.SetNumVertices(4), 0);
    ASSERT_EQ(horario.SetNumVertices(4), 0);
    const Vertice2D v[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; i++) {
        antihorario.GetVertices()[i] = v[i];
        // Reading the vertices backwards gives the same square with the opposite winding, which
        // must not change the answer.
        horario.GetVertices()[i] = v[3 - i];
    }
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        EXPECT_EQ(antihorario.ContienePunto(k.x, k.y), k.dentro);
        EXPECT_EQ(horario.ContienePunto(k.x, k.y), k.dentro);
    }
    // A concave outline: the notch is outside.
    Poligono2D u;
    // The outline is a U: the notch lies between x = 10 and x = 20 above y = 10. (15, 20) falls in
    // it, while (5, 20) is in the left arm and (25, 5) in the base.
    const Vertice2D w[8] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    u.SetNumVertices(8);
    for (int i = 0; i < 8; i++) u.GetVertices()[i] = w[i];
    EXPECT_FALSE(u.ContienePunto(15, 20));
    EXPECT_TRUE(u.ContienePunto(5, 20));
    EXPECT_TRUE(u.ContienePunto(25, 5));
    // A polygon without vertices contains no point.
    EXPECT_FALSE(Poligono2D().ContienePunto(0, 0));
}
