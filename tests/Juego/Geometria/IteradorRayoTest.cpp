// The ray walk through floor polygons: starts, steps, borders, drops off overlay polygons and the
// points it reports.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Geometria/IteradorRayo.h"

#include <gtest/gtest.h>

namespace {

// Three squares in a row at height 0, 0 and 0, and a bridge over the middle one at height 30.
std::unique_ptr<TablaSectores> ConPuente() {
    return CargaFuenteSector("V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                             "V 120 20\nV 180 20\nV 180 80\nV 120 80\n"
                             "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 8 9 10 11 ALTURA 30 FLAGS TRANSITABLE ENCIMA\n");
}

} // namespace

TEST(IteradorRayo, InicioYPrimerPaso) {
    auto t = ConPuente();
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    PoligonoSuelo* p0 = s->GetPoligono(0);
    IteradorRayo it;
    const float a[3] = {50, 50, 0};
    EXPECT_EQ(it.Inicia(a, a, nullptr), 1);
    EXPECT_FALSE(it.valido);

    // Same start and end in x and y (a vertical segment).
    const float arriba[3] = {50, 50, 40};
    ASSERT_EQ(it.Inicia(a, arriba, p0), 0);
    EXPECT_EQ(it.t, 1);
    EXPECT_FALSE(it.Avanza());
    EXPECT_EQ(it.actual, p0);
    EXPECT_FALSE(it.terminado);

    // Ends inside the start polygon.
    const float dentro[3] = {90, 60, 0};
    ASSERT_EQ(it.Inicia(a, dentro, p0), 0);
    EXPECT_FALSE(it.Avanza());
    EXPECT_FALSE(it.terminado);
    EXPECT_EQ(it.actual, p0);

    // Leaves through a border.
    const float fuera[3] = {50, -50, 0};
    ASSERT_EQ(it.Inicia(a, fuera, p0), 0);
    EXPECT_FALSE(it.Avanza());
    EXPECT_TRUE(it.terminado);
    EXPECT_EQ(it.anterior, p0);
    EXPECT_NEAR(it.t, 0.5f, 1e-6);
    float b[3];
    it.GetPuntoAntesBloqueo(b);
    EXPECT_NEAR(b[1], 0.2f, 1e-4);
    EXPECT_TRUE(p0->ContienePunto(b[0], b[1]));

    // 2D start refuses a start polygon that does not hold the start.
    const float a2[2] = {150, 50}, b2[2] = {160, 50};
    EXPECT_EQ(it.Inicia2D(a2, b2, p0), 1);
}

TEST(IteradorRayo, CruzaPoligonosHastaElFinal) {
    auto t = ConPuente();
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    IteradorRayo it;
    const float a[3] = {50, 10, 0}, b[3] = {250, 10, 0};
    ASSERT_EQ(it.Inicia(a, b, s->GetPoligono(0)), 0);
    ASSERT_TRUE(it.Avanza());
    EXPECT_EQ(it.actual, s->GetPoligono(1));
    EXPECT_EQ(it.anterior, s->GetPoligono(0));
    EXPECT_NEAR(it.t, 0.25f, 1e-6);
    float p[3];
    it.GetPuntoDentro(p);
    EXPECT_NEAR(p[0], 100.2f, 1e-3);
    it.GetPuntoSalida(p);
    EXPECT_NEAR(p[0], 200, 1e-3);
    ASSERT_TRUE(it.Avanza());
    EXPECT_EQ(it.actual, s->GetPoligono(2));
    EXPECT_FALSE(it.Avanza());
    EXPECT_FALSE(it.terminado);
    float f[2];
    it.GetPuntoFinal(f, b);
    EXPECT_EQ(f[0], 250);
}

TEST(IteradorRayo, CortesCercaDelFinalDeUnaArista) {
    auto t = ConPuente();
    ASSERT_TRUE(t);
    PoligonoSuelo* p0 = t->GetSector(0)->GetPoligono(0);
    AristaPoligono* e = p0->FindAristaHacia(t->GetSector(0)->GetPoligono(1)); // x = 100 from y 0 to 100
    ASSERT_NE(e, nullptr);
    struct Caso {
        float y;
        bool corta;
    } casos[] = {{100.5f, true}, {-0.5f, true}, {101.5f, false}, {-1.5f, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.y);
        // A ray parallel to x crossing the edge's line at y: 0.5 past an end of 100 is 0.005.
        EXPECT_EQ(e->CorteSalida(50, c.y, 100, 0) != kSinCorte, c.corta);
    }
}

TEST(IteradorRayo, CaidaDesdeUnPuente) {
    auto t = ConPuente();
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    PoligonoSuelo* puente = s->GetPoligono2(0);
    ASSERT_NE(puente, nullptr);
    ASSERT_TRUE(puente->IsEncima());
    const float a[3] = {150, 50, 30}, b[3] = {250, 50, 30};

    // Without the drop the walk ends at the bridge's border.
    IteradorRayo it;
    ASSERT_EQ(it.Inicia(a, b, puente), 0);
    EXPECT_FALSE(it.Avanza());
    EXPECT_TRUE(it.terminado);

    ASSERT_EQ(it.Inicia(a, b, puente), 0);
    ASSERT_TRUE(it.AvanzaConCaida());
    EXPECT_EQ(it.actual, s->GetPoligono(1));
    EXPECT_EQ(it.poligonoCaida, s->GetPoligono(1));
    EXPECT_NEAR(it.caida[0], 180, 1e-3);
    EXPECT_NEAR(it.caida[1], 50, 1e-3);
    EXPECT_EQ(it.caida[2], 0);
    ASSERT_TRUE(it.AvanzaConCaida());
    EXPECT_EQ(it.actual, s->GetPoligono(2));
    EXPECT_FALSE(it.AvanzaConCaida());
    EXPECT_FALSE(it.terminado);
}
