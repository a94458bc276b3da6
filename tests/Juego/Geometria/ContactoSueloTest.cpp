// Collision volumes against the floor graph: the fit test, the collecting floods, the nearest
// uncrossable edge and the push-out from a polygon obstacle.
#include "Juego/Geometria/ContactoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/Punto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Accepts whatever polygon it is given, so a test that passes it can only fail on steps, borders
// or a missing start polygon.
bool Todos(PoligonoSuelo*) { return true; }

// A square at height 0 (0..100) beside one at the given height (100..200).
class Floods : public testing::Test {
protected:
    // Both squares share the edge at x = 100, so the given height is the step across it. Loading
    // again replaces the table, which is why a and b are fetched anew each time.
    void Carga(float altura) {
        t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                              "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                              "POLIGONO 1 4 5 2 ALTURA " +
                              std::to_string(altura) + " FLAGS TRANSITABLE\n");
        ASSERT_TRUE(t);
        a = t->GetSector(0)->GetPoligono(0);
        b = t->GetSector(0)->GetPoligono(1);
    }
    // The cylinder has radius 10: centred at x = 95 it reaches 105 and covers part of b, while at
    // x = 50 it stays within a.
    void SetUp() override {
        Carga(0.3f);
        cilindro.Set(50, 10);
    }
    std::unique_ptr<TablaSectores> t;
    // Points into the table held by t, so it is valid only until the next load.
    PoligonoSuelo* a = nullptr;
    PoligonoSuelo* b = nullptr;
    ColisionCilindro cilindro;
};

} // namespace

// The distance is taken to the segment, ends included, and must be strictly less than the radius.
// From (109, 3) the end at (100, 0) is about 9.49 away and is touched with radius 10; from (112,
// 0) it is 12 away and is not.
TEST(ContactoSuelo, AristaTocaCirculo) {
    Vertice2D v0{0, 0}, v1{100, 0};
    AristaPoligono e;
    e.v0 = &v0, e.v1 = &v1, e.dx = 100, e.dy = 0;
    AristaPoligono punto;
    // With both ends on one vertex the test becomes a plain distance to a point: (3, 4) is exactly
    // 5 away, so radius 5 misses and 5.01 touches.
    punto.v0 = punto.v1 = &v0;
    struct Caso {
        const AristaPoligono* arista;
        float x, y, r;
        bool toca;
    } casos[] = {
        {&e, 50, 9, 10, true},    {&e, 50, 11, 10, false},  {&e, -9, 0, 10, true}, {&e, -11, 0, 10, false},
        {&e, 109, 3, 10, true},   {&e, 112, 0, 10, false},  {&e, 50, 0, 1, true},  {&punto, 3, 4, 5.01f, true},
        {&punto, 3, 4, 5, false}, {&punto, 0, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.r);
        const float centro[2] = {c.x, c.y};
        EXPECT_EQ(AristaTocaCirculo(c.arista, centro, c.r), c.toca);
    }
}

TEST_F(Floods, EscalonYBordes) {
    ASSERT_NEAR(a->FindAristaHacia(b)->escalon, 0.3f, 1e-5);
    // The limits 0.2 and 0.5 lie on either side of the 0.3 step. With borde 0 a volume reaching
    // past the outer edge does not fit; with 1 it may. At x = 5 the cylinder reaches -5, so only
    // this value decides.
    struct Caso {
        float x, y;
        float maxEscalon;
        int32_t borde;
        bool cabe;
    } casos[] = {
        {50, 50, 0.2f, 0, true},                           // wholly inside
        {95, 50, 0.2f, 1, false},                          // over the 0.3 step
        {95, 50, 0.5f, 1, true},  {5, 50, 0.5f, 0, false}, // over a border
        {5, 50, 0.5f, 1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.maxEscalon << " " << c.borde);
        const float pos[3] = {c.x, c.y, 0};
        EXPECT_EQ(VolColision::TestMapa(&cilindro, pos, a, 0, Todos, c.maxEscalon, c.borde), c.cabe);
    }
    // The filter decides for a covered neighbour, and never for one left alone.
    const float junto[3] = {95, 50, 0}, dentro[3] = {50, 50, 0};
    auto soloA = [this](PoligonoSuelo* p) { return p == a; };
    // The same place and limits fit with the accept-all filter above, so this refusal comes from
    // the filter alone.
    EXPECT_FALSE(VolColision::TestMapa(&cilindro, junto, a, 0, soloA, 0.5f, 1));
    EXPECT_TRUE(VolColision::TestMapa(&cilindro, dentro, a, 0, soloA, 0.5f, 1));
    // Without a start polygon nothing fits, however generous the limits.
    EXPECT_FALSE(VolColision::TestMapa(&cilindro, dentro, nullptr, 0, Todos, 0.5f, 1));
}

TEST_F(Floods, PuntoYContorno) {
    Punto punto;
    const float junto[3] = {95, 50, 0};
    auto soloA = [this](PoligonoSuelo* p) { return p == a; };
    // A point covers no neighbour, so only the polygon passed in is judged. The next check gives b
    // for the same coordinates and is refused, although x = 95 lies in a.
    EXPECT_TRUE(VolColision::TestMapa(&punto, junto, a, 0, soloA, 0, 0));
    EXPECT_FALSE(VolColision::TestMapa(&punto, junto, b, 0, soloA, 0, 0));
    std::vector<PoligonoSuelo*> lista;
    // For a point not even the start polygon is collected.
    VolColision::RecogePoligonos(&punto, junto, a, 0, lista);
    EXPECT_TRUE(lista.empty());

    // A 10 x 10 outline turned with its owner.
    Poligono caja;
    const Vertice2D v[4] = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
    ASSERT_EQ(caja.SetContorno(50, 4, v), 0);
    // The outline's side lands exactly on x = 100, and that already counts as reaching b: the 0.3
    // step is refused at 0.2 and accepted at 0.5.
    EXPECT_FALSE(VolColision::TestMapa(&caja, junto, a, 0, Todos, 0.2f, 1));
    EXPECT_TRUE(VolColision::TestMapa(&caja, junto, a, 0, Todos, 0.5f, 1));
    const float lejos[3] = {90, 50, 0};
    EXPECT_TRUE(VolColision::TestMapa(&caja, lejos, a, 0, Todos, 0.2f, 0));
    // Turned by 45 degrees its corner reaches 7.07 units: over the edge from 93.
    const float girada[3] = {93.5f, 50, 0};
    // The angle is an eighth of the full 32-bit turn. The corner reaches 93.5 + 7.07 = 100.57,
    // whereas unturned the side would stop at 98.5.
    EXPECT_FALSE(VolColision::TestMapa(&caja, girada, a, 0x20000000, Todos, 0.2f, 1));
    lista.clear();
    VolColision::RecogePoligonos(&caja, girada, a, 0x20000000, lista);
    EXPECT_EQ(lista, (std::vector<PoligonoSuelo*>{a, b}));
}

TEST_F(Floods, Recoge) {
    std::vector<PoligonoSuelo*> lista;
    uint8_t borde = 0;
    const float junto[3] = {95, 50, 0}, dentro[3] = {50, 50, 0}, esquina[3] = {195, 95, 0};
    // This collection has no step limit, so b is listed despite the 0.3 step, after the start
    // polygon. The border flag is set only when an outer edge is covered, as in the corner case
    // below.
    VolColision::RecogePoligonos(&cilindro, junto, a, 0, lista, &borde);
    EXPECT_EQ(lista, (std::vector<PoligonoSuelo*>{a, b}));
    EXPECT_EQ(borde, 0);
    lista.clear();
    VolColision::RecogePoligonos(&cilindro, esquina, b, 0, lista, &borde);
    EXPECT_EQ(lista, (std::vector<PoligonoSuelo*>{b}));
    EXPECT_EQ(borde, 1);

    // The free collection fails with an empty list on a high step or a border.
    lista.assign(1, b);
    // The list is seeded with b beforehand, so finding it empty shows that a failure also discards
    // earlier contents.
    EXPECT_FALSE(VolColision::RecogePoligonosLibres(&cilindro, junto, a, 0, lista));
    EXPECT_TRUE(lista.empty());
    EXPECT_FALSE(VolColision::RecogePoligonosLibres(&cilindro, esquina, b, 0, lista));
    EXPECT_TRUE(lista.empty());
    EXPECT_TRUE(VolColision::RecogePoligonosLibres(&cilindro, dentro, a, 0, lista));
    EXPECT_EQ(lista, (std::vector<PoligonoSuelo*>{a}));
    lista.clear();
    // A step of 0.1 is low enough for the free collection, where 0.3 was not.
    Carga(0.1f);
    EXPECT_TRUE(VolColision::RecogePoligonosLibres(&cilindro, junto, a, 0, lista));
    EXPECT_EQ(lista, (std::vector<PoligonoSuelo*>{a, b}));
}

// A flood over more polygons than the fit test's list first holds.
TEST(ContactoSuelo, TestMapaCreceLista) {
    std::string texto = "VERSION 0\n";
    const int n = 40;
    for (int i = 0; i <= n; i++) texto += "V " + std::to_string(i * 5) + " 0\nV " + std::to_string(i * 5) + " 100\n";
    // Strip i spans x from 5i to 5i + 5 and shares its side vertices with the next, so the 40
    // strips form one connected row from 0 to 200.
    for (int i = 0; i < n; i++)
        texto += "POLIGONO " + std::to_string(2 * i) + " " + std::to_string(2 * i + 2) + " " +
                 std::to_string(2 * i + 3) + " " + std::to_string(2 * i + 1) + " ALTURA 0 FLAGS TRANSITABLE\n";
    auto t = CargaFuenteSector(texto);
    ASSERT_TRUE(t);
    ColisionCilindro c;
    // Radius 150 around x = 100 covers the whole row and passes its ends, hence the border
    // allowance in the call.
    c.Set(50, 150);
    const float pos[3] = {100, 50, 0};
    PoligonoSuelo* inicio = t->GetSector(0)->GetPoligono(20);
    int llamadas = 0;
    auto cuenta = [&](PoligonoSuelo*) { return ++llamadas > 0; };
    EXPECT_TRUE(VolColision::TestMapa(&c, pos, inicio, 0, cuenta, 1, 1));
    // The filter is asked exactly once per polygon, the start included.
    EXPECT_EQ(llamadas, n);
}

TEST_F(Floods, AristaCercana) {
    auto soloA = [this](PoligonoSuelo* p) { return p == a; };
    const float junto[3] = {95, 50, 0};
    AristaPoligono* e = nullptr;
    t->GetSector(0)->NuevaMarcaAristas();
    // The filter refuses b, which makes the shared edge uncrossable, and at 5 units it is within
    // the cylinder's radius.
    ASSERT_TRUE(VolColision::FindAristaCercana(&cilindro, junto, a, soloA, &e, 1000));
    EXPECT_EQ(e, a->FindAristaHacia(b));
    // Both sides accepted and the step below the threshold: nothing to stop at.
    t->GetSector(0)->NuevaMarcaAristas();
    EXPECT_FALSE(VolColision::FindAristaCercana(&cilindro, junto, a, Todos, &e, 1000));
    // A search that finds nothing clears the edge left by the previous one.
    EXPECT_EQ(e, nullptr);
}

TEST_F(Floods, EmpujaFueraDeObstaculo) {
    // Level ground, so no step plays a part in the push.
    Carga(0);
    Poligono caja;
    const Vertice2D v[4] = {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}};
    ASSERT_EQ(caja.SetContorno(50, 4, v), 0);
    const float obstaculo[3] = {50, 50, 0};
    // Starts non-zero, so the zeros checked below must have been written by the call. The result
    // is a displacement to add to the position, not a position.
    float d[2] = {9, 9};
    PoligonoSuelo* salida = nullptr;
    // A point outside is not moved.
    const float fuera[3] = {10, 10, 0};
    ASSERT_TRUE(Poligono::Empuja(d, fuera, a, 1, &caja, obstaculo, 0, 1, TMOV_ALIADO, nullptr, &salida));
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[1], 0);
    EXPECT_EQ(salida, a);
    // A point inside leaves by the nearest side, margins added.
    const float dentro[3] = {62, 50, 0};
    // The obstacle spans 30 to 70 on both axes. From x = 62 the side at 70 is 8 away and the
    // others at least 20, so the push goes east.
    ASSERT_TRUE(Poligono::Empuja(d, dentro, a, 1, &caja, obstaculo, 0, 1, TMOV_ALIADO, nullptr, &salida));
    EXPECT_GT(dentro[0] + d[0], 70);
    EXPECT_NEAR(dentro[1] + d[1], 50, 0.5f);
    // When that side is refused (b is deep water for this kind), another direction is found.
    b->tipoSuelo = 2;
    const float borde[3] = {88, 50, 0};
    const float cerca[3] = {85, 50, 0};
    // Around x = 85 the obstacle spans 65 to 105. The nearest side, 17 away, would lead into b, so
    // the point must leave by another and end in a.
    ASSERT_TRUE(Poligono::Empuja(d, borde, a, 1, &caja, cerca, 0, 1, TMOV_ALIADO, nullptr, &salida));
    EXPECT_EQ(salida, a);
    EXPECT_LT(borde[0] + d[0], 100);
    // The non-polygon variant does nothing.
    ColisionCilindro cil;
    cil.Set(10, 10);
    // Cleared because the previous push left a here; the refused call must leave it null.
    salida = nullptr;
    EXPECT_FALSE(Poligono::EmpujaSiPoligono(d, dentro, a, 1, &cil, obstaculo, 0, 1, TMOV_ALIADO, nullptr, &salida));
    EXPECT_EQ(salida, nullptr);
}
