// Edge access across drops and the passage points on both sides of an edge.
#include "Juego/Geometria/SectoresFuente.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A high floor (0..100) above a low one (100..ancho) at the given height.
class Acceso : public testing::Test {
protected:
    void Carga(float bajo, float ancho = 200) {
        std::string w = std::to_string(ancho);
        t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV " + w + " 0\nV " + w +
                              " 100\nPOLIGONO 0 1 2 3 ALTURA 100 FLAGS TRANSITABLE\n"
                              "POLIGONO 1 4 5 2 ALTURA " +
                              std::to_string(bajo) + " FLAGS TRANSITABLE\n");
        ASSERT_TRUE(t);
        alto = t->GetSector(0)->GetPoligono(0);
        bajoP = t->GetSector(0)->GetPoligono(1);
        e = alto->FindAristaHacia(bajoP);
        ASSERT_TRUE(e && e->gemela);
    }
    std::unique_ptr<TablaSectores> t;
    PoligonoSuelo* alto = nullptr;
    PoligonoSuelo* bajoP = nullptr;
    AristaPoligono* e = nullptr;
};

} // namespace

TEST_F(Acceso, TestAccesoDistanciaYDesnivel) {
    struct Caso {
        float bajo, x;
        bool desde, cerca;
    } casos[] = {
        {0, 70.2f, true, true},     // the access point 40 away
        {0, 69.2f, false, false},   // 41 away
        {-215, 70.2f, false, true}, // 315 lower
        {-214, 70.2f, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.bajo << " " << c.x);
        Carga(c.bajo);
        e->gemela->flags |= AristaPoligono::kCaidaAlta;
        const float p[3] = {c.x, 50, 100};
        EXPECT_EQ(e->TestAccesoDesde(p), c.desde);
        EXPECT_EQ(e->TestAccesoCerca(p), c.cerca);
        float a[3];
        PoligonoSuelo* q = nullptr;
        e->PuntoAcceso(p, a, &q);
        EXPECT_EQ(q, bajoP);
        EXPECT_NEAR(a[0], 110.2f, 1e-4);
        EXPECT_NEAR(a[2], c.bajo, 1e-4);
    }
    // Without the high-drop mark on the far side there is no access.
    Carga(0);
    const float p[3] = {80, 50, 100};
    EXPECT_FALSE(e->TestAccesoCerca(p));
}

TEST_F(Acceso, GetPuntoAcceso) {
    Carga(0, 400);
    const float p[3] = {70, 50, 100};
    EXPECT_FALSE(e->GetPuntoAcceso(p, false));
    e->gemela->flags |= AristaPoligono::kCaida;
    EXPECT_TRUE(e->GetPuntoAcceso(p, false));
    PoligonoSuelo* q = nullptr;
    EXPECT_TRUE(e->GetPuntoAcceso(p, true, &q));
    EXPECT_EQ(q, bajoP);
    // The landing lies beyond the far floor's end.
    Carga(0, 110);
    e->gemela->flags |= AristaPoligono::kCaida;
    EXPECT_FALSE(e->GetPuntoAcceso(p, true, &q));
    EXPECT_EQ(q, nullptr);
    e->gemela->flags |= AristaPoligono::kPuertaCerrada;
    EXPECT_FALSE(e->GetPuntoAcceso(p, false));
}

TEST_F(Acceso, PuntosCruce) {
    struct Caso {
        float ancho;
        bool masBajo;
        bool altura;
        float cerca, lejos;
    } casos[] = {
        {200, true, true, 95, 119.7757f}, // the drop mark: 5 in, 19.7757 beyond
        {200, false, true, 88, 110},
        {200, false, false, 88, 118.2f},
        {110, false, false, 88, 109.8f}, // a narrow far side: just before its border
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << " " << c.masBajo << " " << c.altura);
        Carga(0, c.ancho);
        if (c.masBajo)
            e->flags |= AristaPoligono::kOtroLadoMasBajo;
        else
            e->flags &= ~AristaPoligono::kOtroLadoMasBajo;
        const float q[3] = {100, 50, 100};
        float cerca[3], aux[3], lejos[3];
        if (c.altura)
            e->PuntosCruceAltura(q, cerca, aux, lejos);
        else
            e->PuntosCruce(q, cerca, aux, lejos);
        EXPECT_NEAR(cerca[0], c.cerca, 1e-3);
        EXPECT_NEAR(cerca[1], 50, 1e-4);
        EXPECT_EQ(cerca[2], 100);
        EXPECT_NEAR(lejos[0], c.lejos, 1e-3);
        EXPECT_EQ(lejos[2], 0);
    }
}

TEST_F(Acceso, PuntoInterior) {
    Carga(0, 110);
    const float base[2] = {100, 50};
    float out[2];
    AristaPoligono::PuntoInterior(e->gemela, base, 6, out);
    EXPECT_NEAR(out[0], 106, 1e-4);
    // 12 inward falls outside the 10-wide floor: half the way to its border.
    AristaPoligono::PuntoInterior(e->gemela, base, 12, out);
    EXPECT_NEAR(out[0], 105, 1e-4);
    EXPECT_NEAR(out[1], 50, 1e-4);
}
