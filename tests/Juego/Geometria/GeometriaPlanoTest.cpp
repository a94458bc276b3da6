// Plane geometry: intersections, distances, projections, the plane through three points.
#include "Juego/Geometria/GeometriaPlano.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GeometriaPlano, ParalelasNuncaSeCortan) {
    // Collinear and overlapping: parallel all the same; nothing is written.
    const float a0[2] = {0, 0}, a1[2] = {10, 0}, b0[2] = {5, 0}, b1[2] = {15, 0};
    const float d[2] = {1, 0};
    float punto[2] = {-7, -7}, t = -7, s = -7;
    EXPECT_FALSE(IntersectaSegmentos(a0, a1, b0, b1, punto, &t, &s));
    EXPECT_FALSE(IntersectaRectas(a0, a1, b0, b1, punto, &t, &s));
    EXPECT_FALSE(IntersectaSegmentoSemirrecta(a0, a1, b0, d, punto, &t, &s));
    EXPECT_FALSE(IntersectaSegmentoRecta(a0, a1, b0, d, &t, &s, punto));
    EXPECT_FALSE(IntersectaRectasNormal(a0, d, b0, d, &t, &s, punto));
    EXPECT_EQ(punto[0], -7);
    EXPECT_EQ(t, -7);
    EXPECT_EQ(s, -7);
}

TEST(GeometriaPlano, SemirrectaDesdeElSegmento) {
    const float p0[2] = {0, -10}, p1[2] = {0, 10};
    struct Caso {
        float r[2], d[2];
        bool corta;
        float t, s;
    } casos[] = {
        {{0, 0}, {1, 0}, true, 0.5f, 0},   // starts on the segment
        {{-5, 5}, {1, 0}, true, 0.75f, 5}, // s from x: |dx| > |dy|
        {{-5, -5}, {1, 1}, true, 0.5f, 5}, // s from y on a tie
        {{5, 0}, {1, 0}, false, 0, 0},     // points away
        {{-5, 20}, {1, 0}, false, 0, 0},   // passes beyond p1
        {{-4, 0}, {2, 0}, true, 0.5f, 2},  // s counts in direction lengths
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.r[0] << "," << c.r[1] << " d " << c.d[0] << "," << c.d[1]);
        float punto[2], t = -1, s = -1;
        ASSERT_EQ(IntersectaSegmentoSemirrecta(p0, p1, c.r, c.d, punto, &t, &s), c.corta);
        if (!c.corta) continue;
        EXPECT_FLOAT_EQ(t, c.t);
        EXPECT_FLOAT_EQ(s, c.s);
        EXPECT_FLOAT_EQ(punto[1], -10 + 20 * c.t);
    }
}

TEST(GeometriaPlano, RectasYSegmentos) {
    const float p0[2] = {0, 0}, p1[2] = {10, 0}, d[2] = {0, 1};
    float t = -1, s = -1, punto[2] = {};
    // The line's t is written even outside the segment.
    const float fuera[2] = {20, 5};
    EXPECT_FALSE(IntersectaSegmentoRecta(p0, p1, fuera, d, &t, &s, punto));
    EXPECT_FLOAT_EQ(t, 2);
    EXPECT_EQ(s, -1);
    const float dentro[2] = {4, 5};
    EXPECT_TRUE(IntersectaSegmentoRecta(p0, p1, dentro, d, &t, &s, punto));
    EXPECT_FLOAT_EQ(t, 0.4f);
    EXPECT_FLOAT_EQ(s, -5); // a line, not a ray

    const float q0[2] = {20, 5}, q1[2] = {20, 6};
    EXPECT_TRUE(IntersectaRectas(p0, p1, q0, q1, punto, &t, &s));
    EXPECT_FLOAT_EQ(punto[0], 20);
    EXPECT_FLOAT_EQ(t, 2);
    EXPECT_FLOAT_EQ(s, -5);
    EXPECT_FALSE(IntersectaSegmentos(p0, p1, q0, q1, punto, &t, &s));

    const float b0[2] = {3, -1}, b1[2] = {3, 3};
    EXPECT_TRUE(IntersectaSegmentos(p0, p1, b0, b1, punto, &t, &s));
    EXPECT_FLOAT_EQ(t, 0.3f);
    EXPECT_FLOAT_EQ(s, 0.25f);
    // Touching at an end point counts.
    const float e0[2] = {10, 0}, e1[2] = {10, 4};
    EXPECT_TRUE(IntersectaSegmentos(p0, p1, e0, e1));

    // A ray against a line: only forwards.
    const float rayo[2] = {1, 0};
    EXPECT_TRUE(IntersectaRectasNormal(p0, rayo, q0, d, &t, &s, punto));
    EXPECT_FLOAT_EQ(t, 20);
    const float atras[2] = {-1, 0};
    EXPECT_FALSE(IntersectaRectasNormal(p0, atras, q0, d, &t, &s, punto));
    EXPECT_FLOAT_EQ(t, -20);
}

TEST(GeometriaPlano, SegmentoCercaDeUnCirculo) {
    const float p0[2] = {0, 0}, p1[2] = {10, 0};
    struct Caso {
        float c[2], r;
        bool cerca;
        float distancia;
    } casos[] = {
        {{5, 3}, 4, true, 3},          // the foot on the segment
        {{5, 3}, 3, true, 3},          // exactly at r
        {{5, 5}, 4, false, 0},         // the line is too far
        {{12, 1}, 3, true, 2.236068f}, // beyond p1, the end is near
        {{14, 1}, 3, false, 0},        // beyond p1, the end is too far
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.c[0] << "," << c.c[1] << " r " << c.r);
        float d = -1;
        ASSERT_EQ(IntersectaSegmentoRecta2(p0, p1, c.c, c.r, &d), c.cerca);
        if (c.cerca) {
            EXPECT_NEAR(d, c.distancia, 1e-5);
        }
    }
    // A segment of no length is the point it stands on, not a hit wherever the circle is.
    const float c[2] = {50, 0};
    EXPECT_FALSE(IntersectaSegmentoRecta2(p0, p0, c, 5));
    float d = -1;
    EXPECT_TRUE(IntersectaSegmentoRecta2(p0, p0, c, 60, &d));
    EXPECT_FLOAT_EQ(d, 50);
}

TEST(GeometriaPlano, DistanciasAlSegmentoYALaRecta) {
    const float p0[2] = {0, 0}, p1[2] = {10, 0};
    struct Caso {
        float c[2];
        float distancia, x, y;
        int32_t extremo;
    } casos[] = {
        {{4, 3}, 3, 4, 0, 0},
        {{13, 4}, 5, 10, 0, 1}, // beyond p1: p1 itself
        {{-3, -4}, 5, 0, 0, 1}, // before p0
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.c[0] << "," << c.c[1]);
        float cercano[2];
        int32_t extremo = -1;
        EXPECT_FLOAT_EQ(DistPuntoSegmento2(p0, p1, c.c, cercano, &extremo), c.distancia);
        EXPECT_EQ(extremo, c.extremo);
        EXPECT_FLOAT_EQ(cercano[0], c.x);
        EXPECT_FLOAT_EQ(cercano[1], c.y);
        EXPECT_FLOAT_EQ(DistPuntoPoligonal(p0, p1, c.c), c.distancia);
    }
    // A segment of no length measures to its point.
    const float c[2] = {3, 4};
    EXPECT_FLOAT_EQ(DistPuntoSegmento2(p0, p0, c), 5);

    const float lejos[2] = {13, 4};
    float pie[2];
    EXPECT_FLOAT_EQ(DistPuntoRectaY(p0, p1, lejos, pie), 4);
    EXPECT_FLOAT_EQ(pie[0], 13);
    EXPECT_FLOAT_EQ(DistPuntoRecta(p0, p1, lejos), 16);
    EXPECT_FLOAT_EQ(DistPuntoRectaNormal(p0, lejos), 185);
    EXPECT_EQ(DistPuntoRectaNormal(p0, nullptr), 0);
}

TEST(GeometriaPlano, PuntoEnDireccionYProyeccion) {
    const float p[3] = {1, 2, 7};
    float out[2];
    PuntoEnDireccion(p, 3, 0x40000000u, 2, out); // a quarter turn, 3 + 2 units
    EXPECT_NEAR(out[0], 1, 1e-5);
    EXPECT_NEAR(out[1], 7, 1e-5);

    const float p0[2] = {0, 0}, p1[2] = {10, 0};
    struct Caso {
        float c[2], d;
        float x, y, t;
    } casos[] = {
        {{4, 5}, 0, 4, 0, 0.4f},
        {{4, -5}, 2, 4, 2, 0.4f}, // the offset goes to the left of p0 -> p1
        {{-6, 1}, 0, 0, 0, 0},    // clamped to p0
        {{16, 1}, 0, 10, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.c[0] << "," << c.c[1] << " d " << c.d);
        float t = -1;
        ProyectaPuntoEnSegmento(c.c, p0, p1, c.d, out, &t);
        EXPECT_FLOAT_EQ(out[0], c.x);
        EXPECT_FLOAT_EQ(out[1], c.y);
        EXPECT_FLOAT_EQ(t, c.t);
    }
    float out3[3];
    ProyectaPuntoEnSegmento2(p, p0, p0, 5, out3); // no length: the point itself
    EXPECT_EQ(out3[0], 1);
    EXPECT_EQ(out3[1], 2);
    EXPECT_EQ(out3[2], 7);
}

TEST(GeometriaPlano, PlanoPorTresPuntos) {
    auto z = [](float x, float y) { return 2 * x + 3 * y + 5; };
    const float a[3] = {0, 0, z(0, 0)}, b[3] = {4, 1, z(4, 1)}, c[3] = {-2, 6, z(-2, 6)};
    float pa = 0, pb = 0, pc = 0;
    ASSERT_TRUE(CalculaPlano3Puntos(a, b, c, &pa, &pb, &pc));
    EXPECT_FLOAT_EQ(pa, 2);
    EXPECT_FLOAT_EQ(pb, 3);
    EXPECT_FLOAT_EQ(pc, 5);

    // On one line, or in a vertical plane: reported, nothing written.
    const float enLinea[3] = {8, 2, z(8, 2)};
    const float vertical[3][3] = {{0, 0, 0}, {1, 1, 5}, {2, 2, -3}};
    pa = pb = pc = -1;
    EXPECT_FALSE(CalculaPlano3Puntos(a, b, enLinea, &pa, &pb, &pc));
    EXPECT_FALSE(CalculaPlano3Puntos(vertical[0], vertical[1], vertical[2], &pa, &pb, &pc));
    EXPECT_FALSE(CalculaPlano3Puntos(a, b, c, &pa, nullptr, &pc));
    EXPECT_EQ(pa, -1);
    EXPECT_EQ(pb, -1);
    EXPECT_EQ(pc, -1);
}

TEST(GeometriaPlano, Inclinacion) {
    float ix = -1, iy = -1;
    GetInclinacionPlano(0, 0, &ix, &iy);
    EXPECT_EQ(ix, 0);
    EXPECT_EQ(iy, 0);
    GetInclinacionPlano(1, 0, &ix, &iy);
    EXPECT_NEAR(ix, std::asin(1 / std::sqrt(2.0)), 1e-6);
    EXPECT_EQ(iy, 0);
}
