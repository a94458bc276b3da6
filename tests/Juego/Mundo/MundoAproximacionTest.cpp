// The world's geometry queries: approach points of edges, characters in view, characters along a
// segment.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class MundoGeometria : public testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        mundo.bichos.Libera();
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST_F(MundoGeometria, PuntoAristaSeApartaDeLosExtremos) {
    struct Caso {
        float largo, x;
        float esperado;
    } casos[] = {
        {8, 3, 4},                  // near both ends: the middle
        {40, 2, 6},                 // near the start: 6 along
        {40, 39, 34},               // near the end
        {40, 20, 20}, {40, -30, 6}, // beyond the start
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.largo << " " << c.x);
        std::string l = std::to_string(c.largo);
        auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV " + l + " 0\nV " + l +
                                   " 50\nV 0 50\nPOLIGONO 0 1 2 3 ALTURA 7 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(t);
        PoligonoSuelo* p = t->GetSector(0)->GetPoligono(0);
        const float desde[3] = {c.x, -10, 7};
        float out[3];
        PoligonoSuelo* q = nullptr;
        uint32_t ang = 0;
        ASSERT_EQ(mundo.GetPuntoArista(p->GetArista(0), desde, out, &q, &ang), 0);
        EXPECT_EQ(q, p);
        EXPECT_NEAR(out[0], c.esperado, 1e-4);
        EXPECT_NEAR(out[1], 12, 1e-4);
        EXPECT_EQ(out[2], 7);
        EXPECT_EQ(ang, 0xC0000000u); // facing the edge
    }
    EXPECT_EQ(mundo.GetPuntoArista(nullptr, nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(MundoGeometria, BichosEnVista) {
    auto t = CargaFuenteSector("VERSION 0\nV -500 -500\nV 500 -500\nV 500 500\nV -500 500\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* p = t->GetSector(0)->GetPoligono(0);
    struct Caso {
        float distancia, grados;
        bool visto;
    } casos[] = {{60, 80, true}, {80, 80, false}, {80, 40, true}, {60, -89, true}, {60, 95, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.distancia << " " << c.grados);
        Bicho b("VISTO");
        double r = c.grados * 3.14159265358979 / 180;
        b.pos[0] = float(c.distancia * std::cos(r)), b.pos[1] = float(c.distancia * std::sin(r));
        b.escenario = t->GetSector(0)->GetIndice();
        b.flagsA = 0x4;
        ASSERT_EQ(mundo.AddBicho(&b), 0);
        mundo.AplicaColas();
        ASSERT_EQ(mundo.AddBichoAListas(&b, 0x2), 0);
        mundo.AplicaColas();
        std::vector<Bicho*> bichos;
        std::vector<Dummy*> dummies;
        const float camara[3] = {0, 0, 0};
        mundo.FindBichosEnVista(bichos, dummies, camara, p, 0, 0x4);
        EXPECT_EQ(bichos.size(), c.visto ? 1u : 0u);
        bichos.clear();
        mundo.FindBichosEnVista(bichos, dummies, camara, p, 0, 0x8); // not in the mask
        EXPECT_TRUE(bichos.empty());
        mundo.QuitaBichoDeListas(&b, 0x2);
        Mundo::EncolaBaja(&b, mundo.bichos);
        mundo.AplicaColas();
    }
}

TEST_F(MundoGeometria, BichosEnSegmento) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 640 0\nV 640 640\nV 0 640\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    mundo.tablaSectores = t.get();
    RejillaBichos& r = t->GetSector(0)->rejillasBichos[0];
    ColisionCilindro cuerpo;
    cuerpo.Set(50, 20);
    Bicho a("A"), b("B"), c("C");
    for (Bicho* x : {&a, &b, &c}) x->volumen = &cuerpo;
    a.pos[0] = 64, a.pos[1] = 100; // across two cells of the row
    b.pos[0] = 300, b.pos[1] = 100;
    c.pos[0] = 300, c.pos[1] = 400;
    for (Bicho* x : {&a, &b, &c}) RejillaObstaculos::AddBicho(r, x);
    struct Caso {
        float x0, y0, x1, y1;
        std::vector<Bicho*> esperado;
    } casos[] = {
        {10, 100, 600, 100, {&a, &b}}, {70, 70, 80, 80, {&a}}, // inside one cell
        {-300, 100, 200, 100, {&a}},                           // entering from the left
        {300, 700, 300, 300, {&c}},                            // entering from above
        {-100, -100, -50, -50, {}},                            // never meeting the grid
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.x0 << " " << k.y0 << " -> " << k.x1 << " " << k.y1);
        std::vector<Bicho*> lista;
        const float p0[3] = {k.x0, k.y0, 0}, p1[3] = {k.x1, k.y1, 0};
        mundo.FindBichosEnSegmento(p0, p1, 0, lista);
        EXPECT_EQ(lista, k.esperado);
    }
    for (Bicho* x : {&a, &b, &c}) x->volumen = nullptr;
}
