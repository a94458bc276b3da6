// The world's geometry queries: approach points of edges, characters in view, characters along a
// segment.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosAcceso.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// An empty world is installed as g_Mundo. Each test builds its own floor table and hands it to the
// world where a query needs it; the characters are mostly locals, so tests that register them must
// also undo that.
class MundoGeometria : public testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        // The table was a local of the test body and is already destroyed when this runs, so the
        // pointer is dropped first.
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        mundo.bichos.Libera();
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST_F(MundoGeometria, PuntoAristaSeApartaDeLosExtremos) {
    // The point is held 6 units off either end. From x 39 on an edge of 40 it becomes 40 - 6 = 34;
    // an edge of 8 has no room for 6 at both ends, so its middle, 4, is used.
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
        // The start lies outside the floor, 10 units below edge 0. The answer must still come out
        // on the inner side, on the polygon that owns the edge.
        const float desde[3] = {c.x, -10, 7};
        float out[3];
        PoligonoSuelo* q = nullptr;
        uint32_t ang = 0;
        ASSERT_EQ(mundo.GetPuntoArista(p->GetArista(0), desde, out, &q, &ang), 0);
        EXPECT_EQ(q, p);
        EXPECT_NEAR(out[0], c.esperado, 1e-4);
        // The point stands 12 units in from the edge, whatever the distance of the start.
        EXPECT_NEAR(out[1], 12, 1e-4);
        EXPECT_EQ(out[2], 7);
        // A full turn spans 32 bits, with 0 along +x and 0x40000000 along +y. Three quarters of a
        // turn looks along -y, from y 12 down to the edge at y 0.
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
        // The camera stands at the origin and looks along +x, so distance and angle convert
        // directly to a position.
        b.pos[0] = float(c.distancia * std::cos(r)), b.pos[1] = float(c.distancia * std::sin(r));
        b.escenario = t->GetSector(0)->GetIndice();
        b.flagsA = 0x4;
        ASSERT_EQ(mundo.AddBicho(&b), 0);
        // Additions go through queues. They are applied here so that the character is in the world
        // before it is put in the category lists, and again afterwards so that the query finds it
        // there.
        mundo.AplicaColas();
        ASSERT_EQ(mundo.AddBichoAListas(&b, 0x2), 0);
        mundo.AplicaColas();
        std::vector<Bicho*> bichos;
        std::vector<Dummy*> dummies;
        const float camara[3] = {0, 0, 0};
        mundo.FindBichosEnVista(bichos, dummies, camara, p, 0, 0x4);
        EXPECT_EQ(bichos.size(), c.visto ? 1u : 0u);
        bichos.clear();
        // The character carries 0x4 alone, which shares no bit with this mask.
        mundo.FindBichosEnVista(bichos, dummies, camara, p, 0, 0x8); // not in the mask
        EXPECT_TRUE(bichos.empty());
        mundo.QuitaBichoDeListas(&b, 0x2);
        // The character dies at the end of the round, so it leaves the lists and the world, and
        // the queue is applied, before that; otherwise the next round would meet a dead pointer.
        Mundo::EncolaBaja(&b, mundo.bichos);
        mundo.AplicaColas();
    }
}

TEST_F(MundoGeometria, BichosEnSegmento) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 640 0\nV 640 640\nV 0 640\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    mundo.tablaSectores = t.get();
    // The grid at index 0 holds the obstacles. It is filled directly here, without the world's own
    // registration.
    RejillaBichos& r = t->GetSector(0)->rejillasBichos[0];
    ColisionCilindro cuerpo;
    cuerpo.Set(50, 20);
    Bicho a("A"), b("B"), c("C");
    // The three share one body, which they do not own; the last line of the test detaches it.
    for (Bicho* x : {&a, &b, &c}) x->volumen = &cuerpo;
    // The body of A reaches over the cell border at x 64, so A is entered in more than one cell.
    a.pos[0] = 64, a.pos[1] = 100; // across two cells of the row
    b.pos[0] = 300, b.pos[1] = 100;
    c.pos[0] = 300, c.pos[1] = 400;
    for (Bicho* x : {&a, &b, &c}) RejillaObstaculos::AddBicho(r, x);
    // The expected lists are compared in order and without repeats: the first segment runs through
    // several cells that hold A, yet A must appear once, ahead of B. C is 300 units off that row.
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

TEST_F(MundoGeometria, DummiesActivosEnVista) {
    auto t = CargaFuenteSector("VERSION 0\nV -500 -500\nV 500 -500\nV 500 500\nV -500 500\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* p = t->GetSector(0)->GetPoligono(0);
    // Position, polygon and active flag are those of the dummy, not of its owner. The last two
    // rows are both 100 units away, where the wide near field no longer applies, so 53 degrees is
    // out and 37 is in.
    struct Caso {
        float x, y;
        uint32_t flags;
        bool conPoligono, visto;
    } casos[] = {
        {60, 0, Dummy::FL_DUMMY_ACTIVO, true, true},   {60, 0, 0, true, false}, // not active
        {60, 0, Dummy::FL_DUMMY_ACTIVO, false, false},                          // no polygon: no scenario
        {-60, 0, Dummy::FL_DUMMY_ACTIVO, true, false},                          // behind the camera
        {60, 80, Dummy::FL_DUMMY_ACTIVO, true, false},                          // 53 degrees at 100
        {80, 60, Dummy::FL_DUMMY_ACTIVO, true, true},                           // 37 degrees at 100
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.flags);
        // The character itself stands behind the camera, in another scenario.
        Bicho b("ASOMADO");
        b.pos[0] = -100;
        b.escenario = 7;
        b.flagsA = 0x4;
        Dummy d;
        d.flags = c.flags;
        d.pos[0] = c.x, d.pos[1] = c.y;
        d.poligono = c.conPoligono ? p : nullptr;
        // The query reaches the dummy through its owner, which is why the owner has to be in the
        // world and in a category list.
        b.dummy = &d;
        ASSERT_EQ(mundo.AddBicho(&b), 0);
        mundo.AplicaColas();
        ASSERT_EQ(mundo.AddBichoAListas(&b, 0x1), 0);
        mundo.AplicaColas();
        std::vector<Bicho*> bichos;
        std::vector<Dummy*> dummies;
        const float camara[3] = {0, 0, 0};
        mundo.FindBichosEnVista(bichos, dummies, camara, p, 0, 0x4);
        // The owner matches the mask but is not reported, since it stands behind the camera and in
        // another scenario.
        EXPECT_TRUE(bichos.empty());
        EXPECT_EQ(dummies, c.visto ? std::vector<Dummy*>{&d} : std::vector<Dummy*>{});
        dummies.clear();
        mundo.FindBichosEnVista(bichos, dummies, camara, p, 0, 0x2); // the character's mask decides
        EXPECT_TRUE(dummies.empty());
        // The dummy is a local, so its owner lets go of it before both are destroyed.
        b.dummy = nullptr;
        mundo.QuitaBichoDeListas(&b, 0x1);
        Mundo::EncolaBaja(&b, mundo.bichos);
        mundo.AplicaColas();
    }
}

TEST_F(MundoGeometria, ObjetivosEnAnguloDelActor) {
    auto t = CargaFuenteSector("VERSION 0\nV -500 -500\nV 500 -500\nV 500 500\nV -500 500\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* p = t->GetSector(0)->GetPoligono(0);
    const int32_t aqui = t->GetSector(0)->GetIndice();
    // The actor at (100, 100) faces +y; each target by distance and degrees off its facing.
    Bicho actor("ACTOR");
    actor.pos[0] = 100, actor.pos[1] = 100;
    // A quarter turn, which is +y.
    actor.angulo = 0x40000000u;
    actor.escenario = aqui;
    actor.flagsA = 0x2; // an actor that the mask would take is still left out
    // Targets near the actor are taken up to almost 90 degrees to either side: at 60 units 89 is
    // in and -91 is out. Farther off the field narrows: at 80 units -44 is in and 50 is out. That
    // narrower field has no end, as the target at 5000 shows.
    struct Caso {
        const char* nombre;
        float distancia, grados;
        uint32_t flagsA;
        int32_t escenario;
        bool tomado;
    } casos[] = {
        {"DELANTE80", 80, 0, 0x2, aqui, true},  {"LADO80", 80, 50, 0x2, aqui, false},
        {"LADO80B", 80, -44, 0x2, aqui, true},  {"LADO60", 60, 89, 0x2, aqui, true},
        {"LADO60B", 60, -91, 0x2, aqui, false}, {"LEJOS", 5000, 10, 0x2, aqui, true}, // no distance limit
        {"MASCARA", 50, 0, 0x4, aqui, false},   {"OTRO", 50, 0, 0x2, aqui + 1, false},
    };
    std::vector<std::unique_ptr<Bicho>> bichos;
    ASSERT_EQ(mundo.AddBicho(&actor), 0);
    mundo.AplicaColas();
    ASSERT_EQ(mundo.AddBichoAListas(&actor, 0x1), 0);
    for (const Caso& c : casos) {
        bichos.push_back(std::make_unique<Bicho>(c.nombre));
        Bicho* b = bichos.back().get();
        // Angles are given relative to the actor's facing, so 90 is added to turn them into world
        // angles: DELANTE80, at 0 degrees, lands at (100, 180).
        const double r = (90.0 + c.grados) * 3.14159265358979 / 180;
        b->pos[0] = 100 + float(c.distancia * std::cos(r)), b->pos[1] = 100 + float(c.distancia * std::sin(r));
        b->escenario = c.escenario;
        b->flagsA = c.flagsA;
        ASSERT_EQ(mundo.AddBicho(b), 0);
    }
    mundo.AplicaColas();
    // The first target is in both category lists: it is taken once.
    ASSERT_EQ(mundo.AddBichoAListas(bichos[0].get(), 0x3), 0);
    // The others go into the second list alone, while the actor and the owners of the dummies use
    // the first, so the query has to search both.
    for (size_t i = 1; i < bichos.size(); ++i) ASSERT_EQ(mundo.AddBichoAListas(bichos[i].get(), 0x2), 0);
    // A dummy ahead whose owner stands behind, and an inactive one.
    Dummy activo, inactivo;
    activo.flags = Dummy::FL_DUMMY_ACTIVO;
    activo.pos[0] = 100, activo.pos[1] = 300;
    activo.poligono = p;
    inactivo.pos[0] = 100, inactivo.pos[1] = 200;
    inactivo.poligono = p;
    Bicho detras("DETRAS"), detras2("DETRAS2");
    for (Bicho* b : {&detras, &detras2}) {
        // Both owners stand 100 units behind the actor. They pass the mask and scenario tests and
        // are refused by angle, although the active dummy of one of them is taken.
        b->pos[0] = 100, b->pos[1] = 0;
        b->escenario = aqui;
        b->flagsA = 0x2;
        ASSERT_EQ(mundo.AddBicho(b), 0);
    }
    detras.dummy = &activo;
    detras2.dummy = &inactivo;
    mundo.AplicaColas();
    ASSERT_EQ(mundo.AddBichoAListas(&detras, 0x1), 0);
    ASSERT_EQ(mundo.AddBichoAListas(&detras2, 0x1), 0);
    mundo.AplicaColas();

    std::vector<Bicho*> tomados;
    std::vector<Dummy*> dummies;
    mundo.FindObjetivosEnAngulo(tomados, dummies, &actor, 0x2);
    std::vector<std::string> nombres;
    for (Bicho* b : tomados) nombres.push_back(b->GetNombreToken());
    std::vector<std::string> esperados;
    for (const Caso& c : casos)
        if (c.tomado) esperados.push_back(c.nombre);
    // The order of the targets is not part of what is tested, so both lists are sorted before they
    // are compared.
    std::sort(nombres.begin(), nombres.end());
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(nombres, esperados);
    EXPECT_EQ(dummies, std::vector<Dummy*>{&activo});
    // A mask of 0 takes nothing; without an actor nothing either.
    tomados.clear(), dummies.clear();
    mundo.FindObjetivosEnAngulo(tomados, dummies, &actor, 0);
    // Both calls add to the same emptied vectors, so one check afterwards covers the two.
    mundo.FindObjetivosEnAngulo(tomados, dummies, nullptr, 0x2);
    EXPECT_TRUE(tomados.empty());
    EXPECT_TRUE(dummies.empty());
    detras.dummy = detras2.dummy = nullptr;
    // The mask 0x3 covers both lists, so there is no need to remember which list a character was
    // put in.
    for (Bicho* b : {&actor, &detras, &detras2}) mundo.QuitaBichoDeListas(b, 0x3);
    for (auto& b : bichos) mundo.QuitaBichoDeListas(b.get(), 0x3);
    for (Bicho* b : {&actor, &detras, &detras2}) Mundo::EncolaBaja(b, mundo.bichos);
    for (auto& b : bichos) Mundo::EncolaBaja(b.get(), mundo.bichos);
    // The removals are only queued until here, and the characters are destroyed as soon as the
    // test returns.
    mundo.AplicaColas();
}

// The far approach stands beyond the edge, facing back over it, and keeps only 0.1 off the edge's
// ends where the near one keeps 6.
TEST_F(MundoGeometria, PuntoAristaLejanoAlOtroLadoYCasiEnElExtremo) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 40 0\nV 40 50\nV 0 50\nV 0 -50\nV 40 -50\n"
                               "POLIGONO 0 1 2 3 ALTURA 7 FLAGS TRANSITABLE\n"
                               "POLIGONO 4 5 1 0 ALTURA 3 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* aqui = t->GetSector(0)->GetPoligono(0);
    PoligonoSuelo* alla = t->GetSector(0)->GetPoligono(1);
    // This is the border as seen from the upper floor; its twin is the same border as it belongs
    // to the lower one.
    AristaPoligono* e = aqui->FindAristaHacia(alla);
    ASSERT_TRUE(e && e->gemela);
    // A start 2 units from the corner is drawn to 0.1 and does not stay at 2, and one beyond the
    // corner ends at the same place. At the other end 39.95 becomes 40 - 0.1 = 39.9.
    struct Caso {
        float x, esperado;
    } casos[] = {{20, 20}, {2, 0.1f}, {-30, 0.1f}, {39.95f, 39.9f}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        const float desde[3] = {c.x, 10, 7};
        float out[3];
        PoligonoSuelo* q = nullptr;
        uint32_t ang = 0;
        ASSERT_EQ(mundo.GetPuntoAristaLejano(e, desde, out, &q, &ang), 0);
        // Polygon and height are those of the floor beyond, 3 and not 7, and the point lies 10
        // units past the border at y 0.
        EXPECT_EQ(q, alla);
        EXPECT_NEAR(out[0], c.esperado, 0.5);
        EXPECT_NEAR(out[1], -10, 0.5);
        EXPECT_EQ(out[2], 3);
        EXPECT_EQ(ang, 0x40000000u); // facing back over the edge
    }
    // An edge with nothing beyond has no far side.
    const float desde[3] = {20, 10, 7};
    float out[3];
    PoligonoSuelo* q = nullptr;
    // Edge 2 runs along y 50, where no other floor touches it.
    EXPECT_EQ(mundo.GetPuntoAristaLejano(aqui->GetArista(2), desde, out, &q, nullptr), 1);
}

TEST_F(MundoGeometria, PuntoPasoPuertaAlOtroLado) {
    // Three floors side by side: 0..100, 100..200 and 200..300.
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                               "V 300 0\nV 300 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 20 FLAGS TRANSITABLE\n"
                               "POLIGONO 1 4 5 2 ALTURA 4 FLAGS TRANSITABLE\n"
                               "POLIGONO 4 6 7 5 ALTURA 2 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    PoligonoSuelo* aqui = s->GetPoligono(0);
    PoligonoSuelo* medio = s->GetPoligono(1);
    PoligonoSuelo* lejos = s->GetPoligono(2);
    AristaPoligono* e = aqui->FindAristaHacia(medio);
    ASSERT_TRUE(e && e->gemela);
    // The start is 30 units short of the border at x 100, level with the middle of the door.
    const float desde[3] = {70, 50, 20};
    float out[3];
    PoligonoSuelo* q = nullptr;
    uint32_t ang = 0;
    // Without a drop on the far side the edge gives no passage.
    EXPECT_EQ(mundo.GetPuntoPasoPuerta(e, desde, out, &q, &ang), 1);
    // The drop is marked on the twin, the edge that belongs to the floor being entered, not on the
    // edge passed to the call.
    e->gemela->flags |= AristaPoligono::kCaida;
    ASSERT_EQ(mundo.GetPuntoPasoPuerta(e, desde, out, &q, &ang), 0);
    EXPECT_EQ(q, medio);
    // The start is projected onto the door, which keeps y at 50, and moved 10 units past the
    // border: 100 + 10 = 110. The height is that of the middle floor.
    EXPECT_NEAR(out[0], 110, 1e-4);
    EXPECT_NEAR(out[1], 50, 1e-4);
    EXPECT_EQ(out[2], 4);
    // Half a turn looks along -x, back to the door from the far side.
    EXPECT_EQ(ang, 0x80000000u); // the far side's edge runs down the y axis
    // Near the door's end the point keeps 10 units off it.
    const float esquina[3] = {70, 97, 20};
    ASSERT_EQ(mundo.GetPuntoPasoPuerta(e, esquina, out, &q, nullptr), 0);
    // The start at 97 is 3 units from the end of the door at 100, so the point is held at 100 - 10
    // = 90.
    EXPECT_NEAR(out[1], 90, 1e-4);
    // A floor passed through: the point lands beyond it.
    medio->flags |= PoligonoSuelo::kTransitableCaidas;
    ASSERT_EQ(mundo.GetPuntoPasoPuerta(e, desde, out, &q, &ang), 0);
    EXPECT_EQ(q, lejos);
    // With the middle floor marked as passed through, the same call goes on to its opposite border
    // at x 200 and lands 10 units beyond it, at the height of the third floor.
    EXPECT_NEAR(out[0], 210, 1e-4);
    EXPECT_EQ(out[2], 2);
    // Passing through with nothing beyond fails.
    AristaPoligono* e2 = medio->FindAristaHacia(lejos);
    ASSERT_TRUE(e2 && e2->gemela);
    e2->gemela->flags |= AristaPoligono::kCaida;
    lejos->flags |= PoligonoSuelo::kTransitableCaidas;
    const float medioP[3] = {150, 50, 4};
    // The third floor is now marked as passed through as well, but it ends at x 300 with no
    // neighbour, so there is nowhere to land.
    EXPECT_EQ(mundo.GetPuntoPasoPuerta(e2, medioP, out, &q, &ang), 1);
    e->gemela->flags |= AristaPoligono::kPuertaCerrada;
    EXPECT_EQ(mundo.GetPuntoPasoPuerta(e, desde, out, &q, &ang), 1);
}

TEST_F(MundoGeometria, ObstaculosDinamicosEnLaRejillaDeSuSector) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 640 0\nV 640 640\nV 0 640\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    mundo.tablaSectores = t.get();
    PoligonoSuelo* p = t->GetSector(0)->GetPoligono(0);
    const RejillaBichos& r = t->GetSector(0)->rejillasBichos[0];
    ColisionCilindro cuerpo;
    cuerpo.Set(10, 20);
    Bicho a("A"), b("B"), sinSuelo("C");
    // At (70, 70) the bodies cross the cell borders at 64 in both directions, so each one placed
    // in the grid fills cell (0, 0) as well as (1, 1).
    for (Bicho* x : {&a, &b, &sinSuelo}) x->volumen = &cuerpo, x->pos[0] = 70, x->pos[1] = 70;
    // The sector whose grid is used comes from the polygon. The third character has none, which is
    // why it can be listed and yet be in no grid.
    a.poligono = b.poligono = p;
    // Collects the obstacles of one cell in their stored order; a missing cell or one without
    // obstacles gives an empty list.
    auto Celda = [&](int32_t c, int32_t f) {
        const CeldaBichos* k = r.GetCeldaEn(c, f);
        std::vector<Bicho*> v;
        if (k && k->obstaculos)
            for (int32_t i = 0; i < k->obstaculos->num; i++) v.push_back(k->obstaculos->entradas[size_t(i)]);
        return v;
    };
    EXPECT_EQ(mundo.AddObstaculoDinamico(&a), 0);
    EXPECT_EQ(mundo.AddObstaculoDinamico(&a), 1); // already listed: the grid keeps one entry
    EXPECT_EQ(mundo.AddObstaculoDinamico(&b), 0);
    EXPECT_EQ(mundo.AddObstaculoDinamico(&sinSuelo), 0); // listed, but in no grid
    EXPECT_EQ(Celda(1, 1), (std::vector<Bicho*>{&a, &b}));
    const float p0[3] = {10, 70, 0}, p1[3] = {200, 70, 0};
    std::vector<Bicho*> cruzados;
    mundo.FindBichosEnSegmento(p0, p1, 0, cruzados);
    // Both fill several of the cells crossed, but each is reported once.
    EXPECT_EQ(cruzados, (std::vector<Bicho*>{&a, &b}));
    EXPECT_EQ(mundo.QuitaObstaculoDinamico(&a), 0);
    EXPECT_EQ(mundo.QuitaObstaculoDinamico(&a), 1);
    EXPECT_EQ(Celda(1, 1), (std::vector<Bicho*>{&b}));
    // Removal has to clear the cells beside the main one too, or queries there would still find
    // the character.
    EXPECT_EQ(Celda(0, 0), (std::vector<Bicho*>{&b}));
    // The grid-only entry: entered again, listed once.
    EXPECT_EQ(mundo.AddObstaculoDinamicoGrid(&a), 0);
    EXPECT_EQ(mundo.AddObstaculoDinamicoGrid(&a), 1);
    // A was taken out and entered again, so it now follows B; the refused second entry added
    // nothing.
    EXPECT_EQ(Celda(1, 1), (std::vector<Bicho*>{&b, &a}));
    for (Bicho* x : {&a, &b, &sinSuelo}) x->volumen = nullptr;
}

TEST_F(MundoGeometria, ElTickRellenaLaSegundaRejilla) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 640 0\nV 640 640\nV 0 640\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    mundo.tablaSectores = t.get();
    PoligonoSuelo* p = t->GetSector(0)->GetPoligono(0);
    // The grid at index 1 is the one rebuilt by RellenaRejillasBichos; obstacles use the one at
    // index 0.
    const RejillaBichos& r = t->GetSector(0)->rejillasBichos[1];
    Bicho a("A"), b("B"), oculto("C"), sinSuelo("D");
    a.pos[0] = 10, a.pos[1] = 10, b.pos[0] = 300, b.pos[1] = 300;
    oculto.pos[0] = sinSuelo.pos[0] = 10;
    a.poligono = b.poligono = oculto.poligono = p;
    for (Bicho* x : {&a, &b, &oculto, &sinSuelo}) {
        ASSERT_EQ(mundo.AddBicho(x), 0);
        mundo.AplicaColas();
        // One character stands on the floor but is left out of the visible list, and another is in
        // the list without a floor. Neither may reach the grid, so both conditions are needed.
        if (x != &oculto) {
            ASSERT_EQ(mundo.AddBichoAListas(x, LISTA_VISI), 0);
        }
    }
    mundo.AplicaColas();
    auto Celda = [&](int32_t c, int32_t f) {
        std::vector<Bicho*> v;
        if (const CeldaBichos* k = r.GetCeldaEn(c, f)) r.RecorreBichos(*k, [&](Bicho* x) { v.push_back(x); });
        return v;
    };
    mundo.RellenaRejillasBichos();
    EXPECT_EQ(Celda(0, 0), (std::vector<Bicho*>{&a}));
    // Cells are 64 units wide: 300 / 64 is 4.7, so B falls in column 4 and row 4.
    EXPECT_EQ(Celda(4, 4), (std::vector<Bicho*>{&b}));
    // The next tick starts from scratch.
    a.pos[0] = 300, a.pos[1] = 300;
    mundo.RellenaRejillasBichos();
    EXPECT_TRUE(Celda(0, 0).empty());
    // Within a cell the order is the reverse of that in which the two joined the visible list: A
    // joined first and comes last.
    EXPECT_EQ(Celda(4, 4), (std::vector<Bicho*>{&b, &a}));
    for (Bicho* x : {&a, &b, &sinSuelo}) mundo.QuitaBichoDeListas(x, LISTA_VISI);
    mundo.AplicaColas();
}

// The active dummies stand in the second grid of their floor's sector, found there by their cell;
// one deactivated, or never placed on a floor, is in no grid after the next fill.
TEST_F(MundoGeometria, LosDummiesActivosEstanEnLaSegundaRejilla) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 640 0\nV 640 640\nV 0 640\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    mundo.tablaSectores = t.get();
    PoligonoSuelo* p = t->GetSector(0)->GetPoligono(0);
    const RejillaBichos& r = t->GetSector(0)->rejillasBichos[1];
    Bicho a("A"), b("B"), c("C"), inactivo("I");
    a.pos[0] = a.pos[1] = 10;
    a.poligono = p;
    ASSERT_EQ(mundo.AddBicho(&a), 0);
    mundo.AplicaColas();
    ASSERT_EQ(mundo.AddBichoAListas(&a, LISTA_VISI), 0);
    // Each dummy stands apart from its character: the grid takes the dummy's place.
    struct Colocado {
        Bicho* dueno;
        float x, y;
        bool conSuelo, activo;
    };
    // The inactive dummy shares its place with the first one, so it would show up in cell (0, 0)
    // if the active state were ignored. The last is active but has no floor, and its owner is the
    // one character that is itself in the grid.
    const Colocado colocados[] = {{&b, 20, 20, true, true},
                                  {&c, 300, 300, true, true},
                                  {&inactivo, 20, 20, true, false},
                                  {&a, 400, 10, false, true}};
    std::vector<Dummy*> dummies;
    for (const Colocado& k : colocados) {
        auto* d = new Dummy;
        d->cargado = 1;
        d->bicho = k.dueno;
        k.dueno->dummy = d;
        d->pos[0] = k.x, d->pos[1] = k.y;
        d->poligono = k.conSuelo ? p : nullptr;
        // The dummy is handed to the world, and the queue is applied before it is activated. The
        // test does not delete these dummies itself; BorraDummies clears them at the end.
        ASSERT_EQ(mundo.AddDummy(d), 0);
        mundo.AplicaColas();
        if (k.activo) {
            ASSERT_EQ(mundo.ActivaDummy(d), 0);
        }
        dummies.push_back(d);
    }
    auto Dummies = [&](int32_t col, int32_t fila) {
        std::vector<Dummy*> v;
        if (const CeldaBichos* k = r.GetCeldaEn(col, fila)) r.RecorreEntes(*k, [&](Dummy* x) { v.push_back(x); });
        return v;
    };
    mundo.RellenaRejillasBichos();
    EXPECT_EQ(Dummies(0, 0), std::vector<Dummy*>{dummies[0]});
    EXPECT_EQ(Dummies(4, 4), std::vector<Dummy*>{dummies[1]});
    // Without a floor the dummy is absent even from the cell its position points to: 400 / 64
    // gives column 6.
    EXPECT_TRUE(Dummies(6, 0).empty()) << "no floor, no grid";
    // The first counter is for characters and the second for dummies: A alone, and the two active
    // dummies that have a floor.
    EXPECT_EQ(r.contadores[0], 1);
    EXPECT_EQ(r.contadores[1], 2);
    // The character and the dummy share their cell without mixing their lists.
    const CeldaBichos* k = r.GetCeldaEn(0, 0);
    ASSERT_NE(k, nullptr);
    std::vector<Bicho*> bichos;
    r.RecorreBichos(*k, [&](Bicho* x) { bichos.push_back(x); });
    EXPECT_EQ(bichos, std::vector<Bicho*>{&a});
    // Deactivated, the dummy is gone at the next fill; a moved one is found at its new cell.
    ASSERT_EQ(mundo.DesactivaDummy(dummies[1]), 0);
    // The grid keeps the old cell until the next fill. At x 200 the dummy belongs to column 3,
    // since 200 / 64 is 3.1.
    dummies[0]->pos[0] = 200;
    mundo.RellenaRejillasBichos();
    EXPECT_TRUE(Dummies(0, 0).empty());
    EXPECT_EQ(Dummies(3, 0), std::vector<Dummy*>{dummies[0]});
    EXPECT_TRUE(Dummies(4, 4).empty());
    EXPECT_EQ(r.contadores[1], 1);
    mundo.QuitaBichoDeListas(&a, LISTA_VISI);
    mundo.AplicaColas();
    mundo.BorraDummies();
}

namespace {

// Records the events its entity receives, with the records they carry.
class ComporEventos : public Compor {
public:
    // The parameter is a pointer carried as an integer, and the event number decides what it
    // points to. The records are copied because they belong to the sender and may be gone once the
    // call returns. The last test is a range, so that more than one event number for a placed hook
    // stores its user.
    void Mensaje(int32_t evento, intptr_t parametro) override {
        eventos.push_back(evento);
        if (evento == Mundo::kEventoEscalaEnArista) escala = *reinterpret_cast<ArgsEscalaPared*>(parametro);
        if (evento == Mundo::kEventoGanchoEnArista) gancho = *reinterpret_cast<Mundo::ColocacionGancho*>(parametro);
        if (evento == Mundo::kEventoEscalaColocada || evento >= Mundo::kEventoGanchoColocado)
            usuario = reinterpret_cast<Bicho*>(parametro);
    }
    std::vector<int32_t> eventos;
    ArgsEscalaPared escala;
    Mundo::ColocacionGancho gancho;
    Bicho* usuario = nullptr;
};

} // namespace

TEST_F(MundoGeometria, EscalasYGanchosEnUnaArista) {
    // A high floor (0..100, at 100) above a low one (100..200) that slopes from 0 to 40 along y.
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 100 FLAGS TRANSITABLE\n"
                               "POLIGONO 1 4 5 2 PLANO 0 0.4 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* alto = t->GetSector(0)->GetPoligono(0);
    PoligonoSuelo* bajo = t->GetSector(0)->GetPoligono(1);
    AristaPoligono* e = alto->FindAristaHacia(bajo);
    ASSERT_TRUE(e && e->gemela);
    // Both flags go on the low floor's side of the border. The end of the test clears kCaida again
    // to show that a ladder is then refused.
    e->gemela->flags |= AristaPoligono::kCaida | AristaPoligono::kCaidaAlta;
    Bicho quien("COMANDO");
    // The character stands at y 25 while the chosen point is at y 50, so the checks below can tell
    // which of the two fixes the place.
    quien.pos[0] = 80, quien.pos[1] = 25, quien.pos[2] = 100;
    const float p[3] = {80, 50, 100};
    // The last two columns are expected results, 0 for placed and 1 for refused. A door is neither
    // ladder nor hook and fails both ways.
    struct Caso {
        uint32_t tipo;
        int escala, gancho;
    } casos[] = {
        {TPB_ESCALA, 0, 1}, {TPB_ESCALA_ENROLLABLE, 0, 1}, {TPB_ESCALA_SABANA, 0, 1}, {TPB_GANCHO, 1, 0},
        {TPB_PUERTA, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Bicho objeto("OBJETO");
        objeto.tipo = c.tipo;
        ComporEventos ev;
        objeto.compor = &ev;
        EXPECT_EQ(mundo.ColocaEscalaArista(e, false, &quien, &objeto, p), c.escala);
        if (c.escala == 0) {
            // The object is first told where it goes, with the placement record, and then who
            // placed it.
            EXPECT_EQ(ev.eventos, (std::vector<int32_t>{62, 65}));
            EXPECT_EQ(ev.escala.arista, e->gemela);
            EXPECT_NEAR(ev.escala.punto[0], 100, 1e-4);
            // A ladder is placed level with the character, y 25, and not with the point. The low
            // floor rises 0.4 per unit of y, so its height there is 0.4 * 25 = 10.
            EXPECT_NEAR(ev.escala.punto[1], 25, 1e-4);
            EXPECT_NEAR(ev.escala.punto[2], bajo->GetAlturaEn(100, 25), 1e-3); // the far side's height there
            EXPECT_EQ(ev.escala.compruebaAcceso, 0);
            EXPECT_EQ(ev.usuario, &quien);
        }
        ev.eventos.clear();
        EXPECT_EQ(mundo.ColocaGanchoArista(e, &quien, &objeto, p), c.gancho);
        EXPECT_EQ(mundo.ColocaGanchoArista2(e, &quien, &objeto, p), c.gancho);
        if (c.gancho == 0) {
            // The two hook calls send the same placement event and differ in the one that follows,
            // 71 or 72.
            EXPECT_EQ(ev.eventos, (std::vector<int32_t>{68, 71, 68, 72}));
            EXPECT_EQ(ev.gancho.arista, e->gemela);
            // A hook, unlike a ladder, is placed level with the chosen point, y 50.
            EXPECT_EQ(ev.gancho.punto[1], 50);
        }
        // The recorder is destroyed before the object, so the object must not keep pointing to it.
        objeto.compor = nullptr;
    }
    // An edge without a twin, or out of reach, takes nothing.
    Bicho gancho("GANCHO");
    gancho.tipo = TPB_GANCHO;
    const float lejos[3] = {20, 50, 100};
    // The point is 80 units from the border; the one accepted above was 20 away.
    EXPECT_EQ(mundo.ColocaGanchoArista(e, &quien, &gancho, lejos), 1);
    EXPECT_EQ(mundo.ColocaGanchoArista(alto->GetArista(0), &quien, &gancho, p), 1);
    e->gemela->flags &= ~AristaPoligono::kCaida;
    Bicho escala("ESCALA");
    escala.tipo = TPB_ESCALA;
    EXPECT_EQ(mundo.ColocaEscalaArista(e, false, &quien, &escala, p), 1);
}

TEST_F(MundoGeometria, EscalasYGanchosEnUnaVentanaYRecogidos) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* suelo = t->GetSector(0)->GetPoligono(0);
    Bicho quien("COMANDO"), ventana("VENTANA");
    ventana.pos[2] = 300;
    auto cv = std::make_unique<ComporVentana>();
    ASSERT_EQ(ventana.SetComportamiento(cv.get()), 0);
    // Each case writes straight into the data of the window, so the real window behaviour decides
    // what is possible.
    DatosVentana& dv = cv->GetDatos();
    // The two vectors are the events the object should receive. The window is at height 300: a
    // clone at 100 is 200 below and both hook calls succeed, while one at -100 is 400 below and
    // only the second call does.
    struct Caso {
        uint32_t tipo;
        bool escalaPosible, ganchoPosible;
        float alturaClon;
        std::vector<int32_t> escala, gancho;
    } casos[] = {
        {TPB_ESCALA_ENROLLABLE, true, false, 0, {63, 65}, {}},
        {TPB_ESCALA_SABANA, true, false, 0, {63, 65}, {}},
        {TPB_ESCALA, true, false, 0, {}, {}},                 // a fixed ladder is never unrolled
        {TPB_ESCALA_ENROLLABLE, false, false, 0, {}, {}},     // the window refuses
        {TPB_GANCHO, false, true, 100, {}, {69, 71, 69, 72}}, // clone 200 below: near
        {TPB_GANCHO, false, true, -100, {}, {69, 72}},        // 400 below: only the far form
        {TPB_GANCHO, false, false, 300, {}, {}},              // no clone
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.escalaPosible << " " << c.alturaClon);
        dv.escalaPosible = c.escalaPosible;
        // The floor is set in the refused cases as well, so that the refusal comes from the flag
        // and not from a missing polygon.
        dv.escala.poligono = suelo;
        dv.ganchoPosible = c.ganchoPosible;
        dv.gancho.poligono = suelo;
        dv.gancho.z = c.alturaClon;
        Bicho objeto("OBJETO");
        objeto.tipo = c.tipo;
        ComporEventos ev;
        objeto.compor = &ev;
        mundo.ColocaEscalaVentana(&quien, &ventana, &objeto);
        EXPECT_EQ(ev.eventos, c.escala);
        ev.eventos.clear();
        mundo.ColocaGanchoVentana(&quien, &ventana, &objeto);
        // Both calls write to the same record, so a far hook, refused by the first call and
        // accepted by the second, leaves just 69 and 72.
        mundo.ColocaGanchoVentana2(&quien, &ventana, &objeto);
        EXPECT_EQ(ev.eventos, c.gancho);
        if (!c.gancho.empty()) {
            EXPECT_EQ(ev.usuario, &quien);
        }
        objeto.compor = nullptr;
    }
    Bicho objeto("OBJETO");
    EXPECT_EQ(mundo.ColocaEscalaVentana(&quien, &objeto, &objeto), 1); // not a window
    // The behaviour is destroyed before the window, so the two are detached from each other first.
    cv->QuitaBicho();
    ventana.compor = nullptr;
}

TEST_F(MundoGeometria, RecogerEscalasYGanchos) {
    Bicho quien("COMANDO");
    // Picking up needs the right type, type data, an object that is ready and nobody on it. The
    // rows break these conditions one at a time.
    struct Caso {
        uint32_t tipo;
        bool conDatos;
        uint8_t listo;
        int32_t ocupado;
        int escala, gancho;
    } casos[] = {
        {TPB_ESCALA_ENROLLABLE, true, 1, 0, 0, 1},
        {TPB_ESCALA_SABANA, true, 1, 0, 0, 1},
        {TPB_ESCALA, true, 1, 0, 1, 1},            // a fixed ladder stays
        {TPB_ESCALA_ENROLLABLE, true, 0, 0, 1, 1}, // still rolled up
        {TPB_ESCALA_ENROLLABLE, true, 1, 1, 1, 1}, // someone on it
        {TPB_ESCALA_ENROLLABLE, false, 1, 0, 1, 1},
        {TPB_GANCHO, true, 1, 0, 1, 0},
        {TPB_GANCHO, true, 0, 0, 1, 1},
        {TPB_GANCHO, true, 1, 2, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << int(c.listo) << " " << c.ocupado);
        Bicho objeto("OBJETO");
        objeto.tipo = c.tipo;
        DatosAcceso d;
        d.listo = c.listo;
        // One occupied place out of several is enough to refuse.
        d.ocupado[2] = c.ocupado;
        objeto.datosTipo = c.conDatos ? &d : nullptr;
        ComporEventos ev;
        objeto.compor = &ev;
        EXPECT_EQ(mundo.RecogeEscala(&quien, 0, &objeto), c.escala);
        // The second form takes the object first and the character second, the reverse of the
        // first form. Both are Bicho pointers, so the compiler would not notice a swap.
        EXPECT_EQ(mundo.RecogeEscala2(&objeto, &quien), c.escala);
        EXPECT_EQ(mundo.RecogeGancho(&quien, 0, &objeto), c.gancho);
        EXPECT_EQ(mundo.RecogeGancho2(&objeto, &quien), c.gancho);
        std::vector<int32_t> esperado;
        // Each accepted call sends one event and there are two calls, hence the pairs; refused
        // calls must send nothing. No row accepts both a ladder and a hook, so the second
        // assignment cannot overwrite the first.
        if (c.escala == 0) esperado = {64, 64};
        if (c.gancho == 0) esperado = {70, 70};
        EXPECT_EQ(ev.eventos, esperado);
        objeto.compor = nullptr;
        objeto.datosTipo = nullptr;
    }
}

TEST_F(MundoGeometria, PuntoAccesoGuardado) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* suelo = t->GetSector(0)->GetPoligono(0);
    Bicho b("ACCESO");
    b.angulo = 0x12345678u;
    DatosAcceso d;
    d.puntoAcceso[0] = 10, d.puntoAcceso[1] = 20, d.puntoAcceso[2] = 3;
    d.poligonoAcceso = suelo;
    float out[3];
    PoligonoSuelo* q = nullptr;
    uint32_t ang = 0;
    // The conditions are met one by one: type data, then an access flag. Until both hold the
    // result is 1.
    EXPECT_EQ(mundo.GetPuntoAccesoGuardado(&b, out, &q, &ang), 1); // no type data
    b.datosTipo = &d;
    EXPECT_EQ(mundo.GetPuntoAccesoGuardado(&b, out, &q, &ang), 1); // no access flag
    d.accesos[1] = 1;
    // One access flag is enough. Point and polygon are returned as stored, and the angle is that
    // of the character itself.
    ASSERT_EQ(mundo.GetPuntoAccesoGuardado(&b, out, &q, &ang), 0);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(q, suelo);
    EXPECT_EQ(ang, 0x12345678u);
    d.ocupado[0] = 1;
    // An occupied place withdraws the access although the flag is still set.
    EXPECT_EQ(mundo.GetPuntoAccesoGuardado(&b, out, &q, &ang), 1);
    b.datosTipo = nullptr;
}

TEST_F(MundoGeometria, PuntoAccesoPuerta) {
    // The passage's floor (0..100), a room behind it (100..200) and one beyond (200..300).
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                               "V 300 0\nV 300 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 20 FLAGS TRANSITABLE\n"
                               "POLIGONO 1 4 5 2 ALTURA 4 FLAGS TRANSITABLE\n"
                               "POLIGONO 4 6 7 5 ALTURA 2 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    PoligonoSuelo* aqui = s->GetPoligono(0);
    PoligonoSuelo* medio = s->GetPoligono(1);
    PoligonoSuelo* lejos = s->GetPoligono(2);
    // Both edges belong to the room: this one lies at x 100 towards the passage and the door lies
    // at x 200 on the opposite side.
    AristaPoligono* exterior = aqui->FindAristaHacia(medio)->gemela; // the room's edge facing the passage
    AristaPoligono* puerta = medio->FindAristaHacia(lejos);
    ASSERT_TRUE(exterior && puerta && puerta->gemela);
    Bicho b("PORTON");
    b.pos[0] = 90, b.pos[1] = 50;
    DatosAcceso d;
    d.aristaExterior = exterior;
    d.aristaPuerta = puerta;
    b.datosTipo = &d;
    float out[3];
    PoligonoSuelo* q = nullptr;
    uint32_t ang = 0;
    EXPECT_EQ(mundo.GetPuntoAccesoPuerta(&b, out, &q, &ang), 1); // open and not a passage
    d.pasoAbierto = 1;
    ASSERT_EQ(mundo.GetPuntoAccesoPuerta(&b, out, &q, &ang), 0);
    EXPECT_EQ(q, medio);
    // The character at (90, 50) is projected onto the outer edge and the point lands 10 units
    // inside the room: 100 + 10 = 110.
    EXPECT_NEAR(out[0], 110, 1e-4);
    EXPECT_NEAR(out[1], 50, 1e-4);
    EXPECT_EQ(out[2], 4);
    EXPECT_EQ(ang, 0x80000000u);
    d.bloqueado = 1;
    // The block outweighs the open passage, which is still set.
    EXPECT_EQ(mundo.GetPuntoAccesoPuerta(&b, out, &q, &ang), 1);
    // A shut door edge admits it whatever the passage flags say.
    puerta->gemela->flags |= AristaPoligono::kCaida | AristaPoligono::kPuertaCerrada;
    // The block is still set here, so the closed edge of the door is what lets the call succeed.
    ASSERT_EQ(mundo.GetPuntoAccesoPuerta(&b, out, &q, &ang), 0);
    // Through the room: the point lands beyond it.
    d.atraves = 1;
    ASSERT_EQ(mundo.GetPuntoAccesoPuerta(&b, out, &q, &ang), 0);
    EXPECT_EQ(q, lejos);
    // Now the point is measured from the door at x 200: 200 + 10 = 210, at the height of the floor
    // beyond.
    EXPECT_NEAR(out[0], 210, 1e-4);
    EXPECT_EQ(out[2], 2);
    d.ocupado[1] = 1;
    // An occupied place refuses even though the closed door admitted the same call just before.
    EXPECT_EQ(mundo.GetPuntoAccesoPuerta(&b, out, &q, &ang), 1);
    d.ocupado[1] = 0;
    d.aristaPuerta = nullptr;
    EXPECT_EQ(mundo.GetPuntoAccesoPuerta(&b, out, &q, &ang), 1);
    b.datosTipo = nullptr;
}

TEST_F(MundoGeometria, BichosEnCono) {
    auto t = CargaFuenteSector("VERSION 0\nV -500 -500\nV 500 -500\nV 500 500\nV -500 500\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    mundo.tablaSectores = t.get();
    // The watcher is not added to the world: the query takes from it just the place, scenario and
    // facing.
    Bicho c("VIGIA");
    c.escenario = 0;
    c.angulo = 0; // facing +x
    // There is one mask per flag word, and a match in any of the three is enough. A character in
    // both lists is returned twice, so callers cannot count on distinct entries, unlike with
    // FindObjetivosEnAngulo.
    struct Caso {
        float x, y;
        uint32_t flagsA, flagsB, flagsC;
        int32_t escenario;
        uint32_t listas;
        size_t veces;
    } casos[] = {
        {50, 0, 0x4, 0, 0, 0, 0x2, 1},     {50, 0, 0, 0x4, 0, 0, 0x1, 1},  {50, 0, 0, 0, 0x4, 0, 0x3, 2}, // both lists
        {50, 0, 0x8, 0x8, 0x8, 0, 0x2, 0},                                                                // no mask
        {99, 0, 0x4, 0, 0, 0, 0x2, 1},     {101, 0, 0x4, 0, 0, 0, 0x2, 0},                                // radius 100
        {-50, 0, 0x4, 0, 0, 0, 0x2, 0},                                                                   // behind
        {50, 0, 0x4, 0, 0, 1, 0x2, 0}, // other scenario
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.x << " " << k.flagsA << " " << k.listas);
        Bicho x("OTRO");
        x.pos[0] = k.x, x.pos[1] = k.y;
        x.flagsA = k.flagsA, x.flagsB = k.flagsB, x.flagsC = k.flagsC;
        x.escenario = k.escenario;
        ASSERT_EQ(mundo.AddBicho(&x), 0);
        mundo.AplicaColas();
        ASSERT_EQ(mundo.AddBichoAListas(&x, k.listas), 0);
        mundo.AplicaColas();
        std::vector<Bicho*> lista;
        mundo.FindBichosEnCono(lista, &c, 100, 0x4, 0x4, 0x4);
        EXPECT_EQ(lista.size(), k.veces);
        mundo.QuitaBichoDeListas(&x, k.listas);
        // The character is a local of the round, so it has to be out of the lists and the world
        // before the next one starts.
        Mundo::EncolaBaja(&x, mundo.bichos);
        mundo.AplicaColas();
    }
}
