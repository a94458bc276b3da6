// The map projection: calibration, world to pixel and back, turning about the centre.
#include "Pantalla/Interfaz/ProyeccionMapa.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int32_t kCuartoVueltaProyeccion = 0x40000000;

} // namespace

TEST(ProyeccionMapa, CalibracionSinGiro) {
    ProyeccionMapa p;
    p.Init(1000, 10, 20, 110, 20, 0, 50, 50);
    EXPECT_FLOAT_EQ(p.escala, 0.1f);
    EXPECT_FLOAT_EQ(p.ejeA, 1.0f);
    EXPECT_FLOAT_EQ(p.ejeB, 0.0f);
    PixelMapa a = p.Proyecta({500, 0, 7});
    EXPECT_EQ(a.x, 60);
    EXPECT_EQ(a.y, 20);
    PixelMapa b = p.Proyecta({0, 300, 0});
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, -10);
    Vector3Float w = p.Desproyecta({60, 20});
    EXPECT_NEAR(w.x, 500, 1e-3);
    EXPECT_NEAR(w.y, 0, 1e-3);
    EXPECT_EQ(w.z, 0);
    PixelMapa d = p.ProyectaVector({1000, 0, 0});
    EXPECT_EQ(d.x, 100);
    EXPECT_EQ(d.y, 0);
    int32_t angulo = -1;
    p.GetAngulo(angulo);
    EXPECT_EQ(angulo, 0);
}

TEST(ProyeccionMapa, CuartoDeVueltaAlrededorDelCentro) {
    ProyeccionMapa p;
    p.Init(1000, 10, 20, 110, 20, 0, 50, 50);
    p.SetAngulo(kCuartoVueltaProyeccion);
    // P1 (10, 20) is 40 left and 30 up of the centre; a quarter turn puts it 30 one way, 40 the
    // other, give or take the truncation.
    EXPECT_NEAR(std::abs(p.origenX - 50), 30, 1);
    EXPECT_NEAR(std::abs(p.origenY - 50), 40, 1);
    const Vector3Float puntos[] = {{500, 0, 0}, {0, 300, 0}, {-1230, 870, 0}, {4000, -2500, 0}};
    for (const Vector3Float& v : puntos) {
        SCOPED_TRACE(testing::Message() << v.x << "," << v.y);
        Vector3Float w = p.Desproyecta(p.Proyecta(v));
        // Back within the truncation: one pixel is ten world units.
        EXPECT_NEAR(w.x, v.x, 15.0);
        EXPECT_NEAR(w.y, v.y, 15.0);
    }
}
