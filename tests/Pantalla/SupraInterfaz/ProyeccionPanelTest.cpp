// The viewer's screen transform: truncation toward zero both ways of the origin, its inverse, the
// held limits, and the pixel difference.
#include "Pantalla/SupraInterfaz/ProyeccionPanel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(ProyeccionPanel, ProyectaTruncaHaciaCeroYDesproyectaVuelve) {
    ProyeccionPanel p;
    p.origenX = 100.0f, p.origenY = -50.0f;
    p.escala = 2.0f, p.escalaInversa = 0.5f;
    const struct {
        float x, y;
        int32_t px, py;
    } casos[] = {
        {100.0f, -50.0f, 0, 0},                                           // the origin
        {110.7f, -40.2f, 21, 19},                                         // 21.4, 19.6 truncated
        {99.6f, -50.3f, 0, 0},                                            // -0.8, -0.6: toward zero, not down
        {90.0f, -60.7f, -20, -21}, {1e12f, -1e12f, INT32_MAX, INT32_MIN}, // held at the limits
        {NAN, 100.0f, 0, 300},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const PuntoVentana q = p.Proyecta(c.x, c.y);
        EXPECT_EQ(q.x, c.px);
        EXPECT_EQ(q.y, c.py);
    }
    float x, y;
    p.Desproyecta({21, -3}, x, y);
    EXPECT_FLOAT_EQ(x, 110.5f);
    EXPECT_FLOAT_EQ(y, -51.5f);
}

TEST(ProyeccionPanel, RestaPuntoPixelPorComponentes) {
    PuntoVentana r;
    RestaPuntoPixel(r, {10, -4}, {3, 6});
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.y, -10);
    RestaPuntoPixel(r, {INT32_MIN, 0}, {1, 0});
    EXPECT_EQ(r.x, INT32_MAX) << "wraps as a 32-bit word";
}
