// The facing region: cone sides, the closing edge lines, heights, segments against it, and the
// standing points beside a line.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/ObjetosMundo/ContactoMapa.h"

#include <gtest/gtest.h>

#include <memory>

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

TEST(ContactoMapa, SegmentoDentroDelAlcance) {
    const float v[3] = {0, 0, 0};
    RegionFrontal r;
    ContactoMapa::Calcula(v, 0, r);
    struct Caso {
        float p[2], q[2];
        float alcance;
        bool visto;
    } casos[] = {
        {{30, -50}, {30, 50}, 40, true},                                     // crosses the edge lines 38.8 away
        {{30, -50}, {30, 50}, 30, false},                                    // and both ends lie outside
        {{200, -300}, {200, 300}, 50, false},                                // crosses only beyond the range
        {{200, -300}, {200, 300}, 250, true}, {{30, -5}, {30, 5}, 40, true}, // wholly inside, 30 away
        {{30, -5}, {30, 5}, 20, false},                                      // too far
        {{-30, -5}, {-30, 5}, 100, false},                                   // behind
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p[0] << "," << c.p[1] << " range " << c.alcance);
        const float p[3] = {c.p[0], c.p[1], 0}, q[3] = {c.q[0], c.q[1], 0};
        EXPECT_EQ(ContactoMapa::TestSegmento(v, p, q, c.alcance, r), c.visto);
    }
}

namespace {

// Lines given by the tests, by entity.
LineaContacto g_linea;
bool LineaPrueba(const Bicho* b, LineaContacto& l) {
    if (!b || b->tipo != TPB_VALLA) return false;
    l = g_linea;
    return true;
}

class LineaFijada : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = ContactoMapa::leeLinea;
        ContactoMapa::leeLinea = LineaPrueba;
        // Walkable, then a strip that is not, then walkable and higher.
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\nV 300 0\n"
                                  "V 300 100\nPOLIGONO 0 1 2 3 ALTURA 5 FLAGS TRANSITABLE\nPOLIGONO 1 4 5 2 ALTURA 5\n"
                                  "POLIGONO 4 6 7 5 ALTURA 8 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        lejos = tabla->GetSector(0)->GetPoligono(2);
    }
    void TearDown() override { ContactoMapa::leeLinea = anterior; }
    bool (*anterior)(const Bicho*, LineaContacto&) = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* lejos = nullptr;
};

} // namespace

TEST_F(LineaFijada, PuntosJuntoALaLinea) {
    Bicho valla("VALLA");
    valla.tipo = TPB_VALLA;
    struct Caso {
        float fin; // the line runs from (40, 50) to (fin, 50)
        float visor[2];
        float x; // where the standing points are
    } casos[] = {
        {64, {45, 10}, 52}, // 24 long: its middle
        {70, {40, 10}, 52}, // 30 long, seen from its first end: 12 units in
        {70, {70, 10}, 58}, // and from its last
        {90, {60, 10}, 60}, // the foot itself
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fin);
        g_linea = LineaContacto{};
        g_linea.p[0] = 40, g_linea.p[1] = 50, g_linea.q[0] = c.fin, g_linea.q[1] = 50;
        g_linea.poligono = suelo;
        const float v[3] = {c.visor[0], c.visor[1], 0};
        ResultadoContacto r;
        ASSERT_TRUE(ContactoMapa::CalculaBicho(v, 12, &valla, r));
        EXPECT_EQ(r.poligono1, suelo);
        EXPECT_FLOAT_EQ(r.punto1[0], c.x);
        EXPECT_FLOAT_EQ(r.punto1[1], 38); // the right side, 12 off
        EXPECT_FLOAT_EQ(r.punto1[2], 5);
        EXPECT_FLOAT_EQ(r.punto2[1], 62);
    }
    // An unusable side keeps no polygon; a linked record's normal picks the side.
    g_linea.ladoIzquierdo = 0;
    g_linea.tieneNormal = 1, g_linea.normal[0] = 0, g_linea.normal[1] = -1;
    const float v[3] = {50, 10, 0};
    ResultadoContacto r;
    ASSERT_TRUE(ContactoMapa::CalculaBicho(v, 12, &valla, r));
    EXPECT_EQ(r.poligono2, nullptr);
    EXPECT_EQ(r.flagLado, 0);
    EXPECT_EQ(r.puntoSuperior, 1);
    g_linea.normal[1] = 1;
    ASSERT_TRUE(ContactoMapa::CalculaBicho(v, 12, &valla, r));
    EXPECT_EQ(r.flagLado, 1);
    Bicho otro("OTRO");
    EXPECT_FALSE(ContactoMapa::CalculaBicho(v, 12, &otro, r)) << "an entity without a line";
}

TEST_F(LineaFijada, PuntoDelanteCruzaLoQueNoEsTransitable) {
    const float o[3] = {90, 50, 5};
    const float dir[2] = {2, 0};
    float p[3] = {};
    PoligonoSuelo* pol = nullptr;
    ASSERT_TRUE(ContactoMapa::CalculaPuntoDelante(o, suelo, dir, 5, p, &pol));
    EXPECT_EQ(pol, suelo);
    EXPECT_FLOAT_EQ(p[0], 95);
    ASSERT_TRUE(ContactoMapa::CalculaPuntoDelante(o, suelo, dir, 20, p, &pol));
    EXPECT_EQ(pol, lejos);
    EXPECT_GT(p[0], 200);
    EXPECT_FLOAT_EQ(p[2], 8);
    // Off the map's far side: nothing.
    const float fuera[2] = {0, -1};
    pol = nullptr;
    EXPECT_FALSE(ContactoMapa::CalculaPuntoDelante(o, suelo, fuera, 80, p, &pol));
    EXPECT_EQ(pol, nullptr);
}
