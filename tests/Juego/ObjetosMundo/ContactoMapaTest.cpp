// The facing region: cone sides, the closing edge lines, and heights.
#include "Juego/Bichos/Bicho.h"
#include "Juego/ObjetosMundo/ContactoMapa.h"

#include <gtest/gtest.h>

TEST(ContactoMapa, PuntosDentroYFuera) {
    struct Caso {
        float v[3];
        uint32_t heading;
        float q[3];
        bool dentro;
    } casos[] = {
        {{0, 0, 0}, 0, {10, 0, 0}, true},
        {{0, 0, 0}, 0, {10, 20, 0}, false},   // beyond the 60-degree side
        {{0, 0, 0}, 0, {100, 60, 0}, false},  // in the cone, outside the left edge line
        {{0, 0, 0}, 0, {100, -60, 0}, false}, // and the right one
        {{0, 0, 0}, 0, {100, 30, 0}, true},
        {{0, 0, 0}, 0, {-10, 0, 0}, false},         // behind
        {{5, 5, 0}, 0x40000000u, {5, 15, 0}, true}, // facing +y from elsewhere
        {{5, 5, 0}, 0x40000000u, {15, 5, 0}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.q[0] << " " << c.q[1] << " heading " << c.heading);
        RegionFrontal r;
        ContactoMapa::Calcula(c.v, c.heading, r);
        EXPECT_EQ(ContactoMapa::TestLado(c.v, c.q, r), c.dentro);
    }
}

TEST(ContactoMapa, AlturaCercanaHastaDiez) {
    Bicho a("A"), b("B");
    struct Caso {
        float z;
        bool cercana;
    } casos[] = {{10, true}, {10.5f, false}, {-10, true}, {-10.5f, false}};
    for (const Caso& c : casos) {
        b.pos[2] = c.z;
        EXPECT_EQ(ContactoMapa::IsAlturaCercana(&a, &b), c.cercana) << c.z;
    }
    EXPECT_FALSE(ContactoMapa::IsAlturaCercana(&a, nullptr));
}
