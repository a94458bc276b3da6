/*
 * Converts points between a reference's local frame and the world, and tests whether a point lies
 * inside a vehicle standing on a floor polygon. Going to the world turns the local point by the
 * heading, adds the reference's x and y, and takes the height from the floor. The tests feed that
 * world point to the local call to check the way back. The Bicho forms read position, floor and
 * heading from the object instead of from arguments. Floors and volumes live on the test's stack
 * and objects only point at them, so those links are cut before the test ends.
 */
#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"

#include <gtest/gtest.h>

namespace {

// Sets only the three coefficients and leaves flags as constructed, unlike the flat floor below,
// which sets kPlano.
void Inclina(PoligonoSuelo& p) { p.a = 0.5f, p.b = 0.25f, p.c = 3.0f; }

} // namespace

// Headings are 32-bit fractions of a full turn, so 0x40000000 is a quarter. At a half turn, local
// (10, 5) becomes (-10, -5), and from (100, 200) that gives (90, 195).
TEST(PuntosMundo, VueltaAlMundoYDeRegreso) {
    struct Caso {
        uint32_t rumbo;
        float local[3];
        float esperadoXY[2];
    } casos[] = {
        {0x00000000u, {10, 0, 0}, {110, 200}},
        {0x40000000u, {10, 0, 0}, {100, 210}},
        {0x80000000u, {10, 5, 0}, {90, 195}},
        {0xC0000000u, {0, 10, 2}, {110, 200}},
    };
    PoligonoSuelo suelo;
    Inclina(suelo);
    const float pos[3] = {100, 200, 7};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rumbo);
        float w[3] = {};
        GetPuntoMundo(c.local, nullptr, pos, &suelo, &c.rumbo, w, nullptr);
        EXPECT_NEAR(w[0], c.esperadoXY[0], 1e-3);
        EXPECT_NEAR(w[1], c.esperadoXY[1], 1e-3);
        // On the reference polygon's floor, not at the reference's height.
        EXPECT_FLOAT_EQ(w[2], suelo.GetAlturaEn(w[0], w[1]) + c.local[2]);
        float l[3] = {};
        GetPuntoLocal(w, nullptr, pos, &suelo, &c.rumbo, l, nullptr);
        EXPECT_NEAR(l[0], c.local[0], 1e-3);
        EXPECT_NEAR(l[1], c.local[1], 1e-3);
        // Height does not make the round trip: the way out adds local z to the floor, while the
        // way back subtracts the reference's own z, here 7.
        EXPECT_FLOAT_EQ(l[2], w[2] - pos[2]);
    }
}

TEST(PuntosMundo, AngulosEnvuelvenYArgumentosIncompletosNoTocanNada) {
    PoligonoSuelo suelo;
    suelo.flags = PoligonoSuelo::kPlano;
    suelo.c = 4;
    const float pos[3] = {0, 0, 0}, local[3] = {1, 0, 0};
    const uint32_t rumbo = 0xC0000000u, relativo = 0x80000000u;
    float w[3] = {};
    uint32_t angulo = 0;
    GetPuntoMundo(local, &relativo, pos, &suelo, &rumbo, w, &angulo);
    // Angles add modulo 2^32: 0xC0000000 + 0x80000000 drops the carry and leaves 0x40000000. The
    // way back subtracts the heading and wraps again to 0x80000000.
    EXPECT_EQ(angulo, 0x40000000u);
    EXPECT_FLOAT_EQ(w[2], 4);
    uint32_t vuelta = 0;
    float l[3];
    GetPuntoLocal(w, &angulo, pos, &suelo, &rumbo, l, &vuelta);
    EXPECT_EQ(vuelta, relativo);

    // A missing floor, heading, object or output angle for a given relative angle must stop the
    // call before it writes, so the -1 marks survive.
    float intacto[3] = {-1, -1, -1};
    uint32_t a = 7;
    GetPuntoMundo(local, &relativo, pos, &suelo, &rumbo, intacto, nullptr);
    GetPuntoMundo(local, nullptr, pos, nullptr, &rumbo, intacto, nullptr);
    GetPuntoMundo(local, nullptr, pos, &suelo, nullptr, intacto, nullptr);
    GetPuntoLocal(local, nullptr, pos, nullptr, &rumbo, intacto, nullptr);
    GetPuntoLocal(local, &a, pos, &suelo, &rumbo, intacto, nullptr);
    GetPuntoMundoDeBicho(local, nullptr, nullptr, intacto, nullptr);
    Bicho sinSuelo("SIN_SUELO");
    GetPuntoLocalDeBicho(local, nullptr, &sinSuelo, intacto, nullptr);
    EXPECT_FLOAT_EQ(intacto[0], -1);
    EXPECT_FLOAT_EQ(intacto[2], -1);
    EXPECT_EQ(a, 7u);
}

TEST(PuntosMundo, FormasDeBichoUsanSuPosicionSueloYRumbo) {
    PoligonoSuelo suelo;
    Inclina(suelo);
    Bicho b("REFERENCIA");
    b.pos[0] = 10, b.pos[1] = 20, b.pos[2] = 30;
    b.poligono = &suelo;
    b.angulo = 0x40000000u;
    const float local[3] = {5, 0, 1};
    float w[3] = {}, l[3] = {};
    GetPuntoMundoDeBicho(local, nullptr, &b, w, nullptr);
    EXPECT_NEAR(w[0], 10, 1e-3);
    // A quarter turn takes local (5, 0) to (0, 5), so y goes from 20 to 25. The object's z of 30
    // plays no part in the world height.
    EXPECT_NEAR(w[1], 25, 1e-3);
    EXPECT_FLOAT_EQ(w[2], suelo.GetAlturaEn(w[0], w[1]) + 1);
    GetPuntoLocalDeBicho(w, nullptr, &b, l, nullptr);
    EXPECT_NEAR(l[0], 5, 1e-3);
    EXPECT_NEAR(l[1], 0, 1e-3);
    b.poligono = nullptr;
}

TEST(PuntosMundo, PuntoEnVehiculoSegunSuVolumen) {
    PoligonoSuelo suelo;
    ColisionCilindro cilindro;
    ASSERT_EQ(cilindro.Set(100, 50), 0);
    Poligono caja;
    // A 20 x 10 box ahead of the vehicle's position along its heading.
    const Vertice2D v[4] = {{0, -5}, {0, 5}, {20, 5}, {20, -5}};
    ASSERT_EQ(caja.SetContorno(10, 4, v), 0);

    Bicho vehiculo("VEHICULO"), soldado("SOLDADO"), otroVehiculo("OTRO");
    vehiculo.tipo = TPB_VEHICULO;
    vehiculo.volumen = &cilindro;
    soldado.tipo = 0;
    soldado.volumen = &cilindro;
    otroVehiculo.tipo = TPB_VEHICULO;
    otroVehiculo.volumen = &caja;
    otroVehiculo.pos[0] = 1000, otroVehiculo.angulo = 0x40000000u;
    // The first two occupants must never count: one holds no object, the other is a soldier
    // sharing the vehicle's cylinder, so only the type can tell them apart.
    Ocupante o;
    o.SetObjeto(nullptr);
    suelo.ocupantes.push_back(o);
    o.SetBicho(&soldado);
    suelo.ocupantes.push_back(o);

    // For (30, 0, 39), 900 + 1521 = 2421 is under 2500, so it is inside. For (1000, 15), undoing
    // the box's quarter turn gives local (15, 0), inside 0..20 by -5..5; (1015, 0) gives (0, -15),
    // outside.
    struct Caso {
        float p[3];
        bool conVehiculos;
        bool dentro;
    } casos[] = {
        {{30, 0, 45}, true, false},                               // 30^2 + 45^2 > 50^2: height counts
        {{30, 0, 39}, true, true},   {{30, 0, 39}, false, false}, // only a soldier with the same volume
        {{1000, 15, 0}, true, true},                              // the box turned a quarter: ahead is +y
        {{1015, 0, 0}, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.p[0] + c.p[1] + c.p[2]);
        // Drops the vehicles a previous case added and keeps the two that never count.
        suelo.ocupantes.resize(2);
        if (c.conVehiculos) {
            o.SetBicho(&vehiculo);
            suelo.ocupantes.push_back(o);
            o.SetBicho(&otroVehiculo);
            suelo.ocupantes.push_back(o);
        }
        EXPECT_EQ(TestPuntoEnVehiculo(c.p, &suelo), c.dentro);
    }
    EXPECT_FALSE(TestPuntoEnVehiculo(nullptr, &suelo));
    // The vehicles are still listed from the last case and this point is inside one, so the false
    // comes from the null floor alone.
    EXPECT_FALSE(TestPuntoEnVehiculo(casos[1].p, nullptr));
    vehiculo.volumen = soldado.volumen = otroVehiculo.volumen = nullptr;
}
