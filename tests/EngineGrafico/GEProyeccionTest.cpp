// World-to-screen projection: the matrix conventions, exact floor, the inverse and angles.
#include "EngineGrafico/GEProyeccion.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GEProyeccion, GiroDeMediaVueltaMirandoAbajoInvierteX) {
    GEProyeccion p;
    p.Init(ANGULO_180, ANGULO_90, Vec3{100.0f, 50.0f, 7.0f});
    // The heights 0, 40 and -3 differ on purpose: with the view straight down, z must drop out of
    // both screen coordinates.
    const Vec3 puntos[] = {{0, 0, 0}, {10, 20, 0}, {-30, 5, 40}, {250.5f, -12.25f, -3}};
    for (const Vec3& q : puntos) {
        Vec2 s;
        p.Proyecta(s, q);
        EXPECT_NEAR(s.x, -q.x + 100.0f, 1e-3f);
        EXPECT_NEAR(s.y, q.y + 50.0f, 1e-3f) << "looking straight down, heights do not move points";
    }
}

TEST(GEProyeccion, ProyectaEnteroRedondeaHaciaAbajo) {
    GEProyeccion p;
    p.Init(0, ANGULO_90, Vec3{});
    Vec2 s;
    // Truncation would turn -0.5 into 0, while the floor gives -1. The y value is just as strict:
    // a result even slightly below 2 would come out as 1.
    p.Proyecta(s, Vec3{-0.5f, -2.0f, 0.0f});
    ASSERT_FLOAT_EQ(s.x, -0.5f);
    ASSERT_NEAR(s.y, 2.0f, 1e-6f);
    Point e;
    p.ProyectaEntero(e, Vec3{-0.5f, -2.0f, 0.0f});
    EXPECT_EQ(e.x, -1);
    EXPECT_EQ(e.y, 2);

    struct Caso {
        float v;
        int32_t abajo, arriba;
    };
    const Caso casos[] = {{2.0f, 2, 2}, {2.25f, 2, 3}, {-2.25f, -3, -2}, {-0.5f, -1, 0}, {0.0f, 0, 0}, {-3.0f, -3, -3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(RedondeaAbajo(c.v), c.abajo);
        EXPECT_EQ(RedondeaArriba(c.v), c.arriba);
    }
}

TEST(GEProyeccion, DesproyectaInvierteProyectaEnTodosLosAngulos) {
    const uint32_t giros[] = {0, ANGULO_90, ANGULO_180, 0xC0000000u, 0x12345678u, 0xF0000000u};
    // None of these inclinations is 0 or a half turn, where the screen y no longer depends on the
    // ground position and the inverse has no single answer.
    const uint32_t inclinaciones[] = {ANGULO_90, ANGULO_40, 0x20000000u, 0x60000000u, 0xE0000000u};
    const Vec3 puntos[] = {{0, 0, 0}, {12.5f, -40, 3}, {-300, 220, 75}};
    for (uint32_t g : giros)
        for (uint32_t i : inclinaciones) {
            GEProyeccion p;
            p.Init(g, i, Vec3{320, 240, 0});
            for (const Vec3& q : puntos) {
                SCOPED_TRACE(testing::Message() << std::hex << g << " " << i);
                Vec2 s;
                p.Proyecta(s, q);
                Vec3 r;
                // One screen point matches a whole line of world points, so the height has to be
                // supplied. It comes back unchanged, hence the exact comparison for z and the
                // tolerance for x and y.
                p.Desproyecta(r, s, q.z);
                EXPECT_NEAR(r.x, q.x, 0.05f);
                EXPECT_NEAR(r.y, q.y, 0.05f);
                EXPECT_EQ(r.z, q.z);
            }
        }
}

TEST(GEProyeccion, DesproyectaSinInclinacionNoDivideEntreCero) {
    GEProyeccion p;
    p.Init(0x10000000u, 0, Vec3{5, 5, 0});
    // m[5] is zero at inclination 0, so the screen position cannot give back the ground position.
    // Only finite values are required of x and y, while z is still the height passed in.
    ASSERT_EQ(p.m[5], 0.0f);
    Vec3 r;
    p.Desproyecta(r, Vec2{40, 60}, 10.0f);
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
    EXPECT_EQ(r.z, 10.0f);
}

TEST(GEProyeccion, GradosAAnguloBinarioTruncado) {
    struct Caso {
        double grados;
        uint32_t angulo;
    };
    // A full turn is 2^32, so 90 degrees is a quarter, 0x40000000. Angles wrap: 360 becomes 0, -90
    // equals 270 and 450 equals 90. For 40 degrees the exact value is 477218588.4, whose fraction
    // is dropped.
    const Caso casos[] = {{90.0, 0x40000000u}, {180.0, 0x80000000u}, {270.0, 0xC0000000u}, {360.0, 0},
                          {40.0, ANGULO_40},   {-90.0, 0xC0000000u}, {450.0, 0x40000000u}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grados);
        EXPECT_EQ(GradosAAngulo(c.grados), c.angulo);
    }
    // Converting NaN to an integer is undefined in C++, so it needs its own defined result, 0.
    EXPECT_EQ(GradosAAngulo(std::nan("")), 0u);
}
