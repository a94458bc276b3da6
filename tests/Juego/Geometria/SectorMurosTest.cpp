// Wall edges: which edges become walls and how they are chained.
#include "Juego/Geometria/SectoresFuente.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Tests for both flags must compare with == kTramo, since a plain & is also true when only one is
// set.
constexpr uint32_t kTramo = AristaPoligono::kMuro | AristaPoligono::kMuroTramo;

// A square at height 0 beside a square whose surface is given.
std::unique_ptr<TablaSectores> Escalon(const std::string& superficie) {
    // The squares share vertices 1 and 2, which makes them neighbours across x = 100.
    return CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                             "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 4 5 2 " +
                             superficie + " FLAGS TRANSITABLE\n");
}

// One polygon whose first two edges bend by the given degrees at vertex 1.
std::unique_ptr<TablaSectores> Codo(double grados, const char* flags = "TRANSITABLE") {
    // Vertex 2 lies 100 units from vertex 1, turned by the angle from the first edge's direction:
    // 0 puts it at (200, 0), a straight line, and 90 at (100, 100).
    double r = grados * 3.14159265358979 / 180;
    std::string t = "VERSION 0\nV 0 0\nV 100 0\nV " + std::to_string(100 + 100 * std::cos(r)) + " " +
                    std::to_string(100 * std::sin(r)) + "\nV 0 150\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS " + flags + "\n";
    return CargaFuenteSector(t);
}

} // namespace

TEST(SectorMuros, AlturaDelOtroLado) {
    // The rise must exceed 50: 51 makes a wall and 50 does not. At -80 the second square is the
    // low one, so the wall is on its edge. In the sloping case a rise of 60 at one end alone is
    // not enough.
    struct Caso {
        const char* superficie;
        bool muro;
        bool muroOtroLado;
    } casos[] = {
        {"ALTURA 51", true, false},
        {"ALTURA 50", false, false},
        {"ALTURA -80", false, true},
        {"PLANO 0 -1.2 60", false, false}, // 60 higher at one end, 60 lower at the other
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.superficie);
        auto t = Escalon(c.superficie);
        ASSERT_TRUE(t);
        Sector* s = t->GetSector(0);
        s->MarcaMuros(false, true);
        // Each polygon has its own edge along the shared border, with its own flags, so the two
        // sides are looked up separately.
        AristaPoligono* e = s->GetPoligono(0)->FindAristaHacia(s->GetPoligono(1));
        ASSERT_TRUE(e);
        EXPECT_EQ((e->flags & AristaPoligono::kMuro) != 0, c.muro);
        EXPECT_EQ((e->flags & AristaPoligono::kMuroGolpeable) != 0, c.muro);
        EXPECT_EQ((e->flags & AristaPoligono::kMuroTramo) != 0, c.muro);
        // Only the low side faces a wall.
        EXPECT_EQ((s->GetPoligono(1)->FindAristaHacia(s->GetPoligono(0))->flags & AristaPoligono::kMuro) != 0,
                  c.muroOtroLado);
    }
}

TEST(SectorMuros, BordesSoloConFinalMundo) {
    for (bool bordes : {false, true}) {
        for (bool golpeables : {false, true}) {
            // The polygon stands alone, so all its edges are borders. It is loaded anew for each
            // combination, which keeps flags of an earlier run out of the result.
            auto t = Codo(90);
            ASSERT_TRUE(t);
            Sector* s = t->GetSector(0);
            s->MarcaMuros(bordes, golpeables);
            const PoligonoSuelo* p = s->GetPoligono(0);
            for (int32_t k = 0; k < p->numAristas; k++) {
                uint32_t f = p->aristas[k].flags;
                EXPECT_EQ((f & kTramo) == kTramo, bordes);
                // The second argument has no effect on a border unless the first has made it a
                // wall.
                EXPECT_EQ((f & AristaPoligono::kMuroGolpeable) != 0, bordes && golpeables);
            }
        }
    }
}

TEST(SectorMuros, TramosSegunCodo) {
    struct Caso {
        double grados;
        bool mismoTramo;
    } casos[] = {{25, true}, {35, false}, {0, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grados);
        auto t = Codo(c.grados);
        ASSERT_TRUE(t);
        Sector* s = t->GetSector(0);
        s->MarcaMuros(true, false);
        // Walls have to be marked first: chains are built from the edges that carry kMuroTramo,
        // and the others keep -1.
        s->MarcaTramos();
        const PoligonoSuelo* p = s->GetPoligono(0);
        // The limit for joining two edges lies between 25 and 35 degrees.
        EXPECT_EQ(p->aristas[0].cadena == p->aristas[1].cadena, c.mismoTramo);
        // Every usable wall got a chain, and the sharp corners split the others.
        for (int32_t k = 0; k < p->numAristas; k++) EXPECT_GE(p->aristas[k].cadena, 0);
        // The remaining corners are sharp in each case; with 25 degrees they turn by about 125,
        // 120 and 90. The last check covers vertex 0, where the edge numbers wrap round.
        EXPECT_NE(p->aristas[2].cadena, p->aristas[1].cadena);
        EXPECT_NE(p->aristas[3].cadena, p->aristas[2].cadena);
        EXPECT_NE(p->aristas[3].cadena, p->aristas[0].cadena);
    }
}

TEST(SectorMuros, SoloAgachadoMarcadoSinTramo) {
    auto t = Codo(10, "TRANSITABLE,SOLOAGACHADO");
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    s->MarcaMuros(true, false);
    s->MarcaTramos();
    const PoligonoSuelo* p = s->GetPoligono(0);
    for (int32_t k = 0; k < p->numAristas; k++) {
        EXPECT_TRUE(p->aristas[k].flags & AristaPoligono::kMuro);
        EXPECT_FALSE(p->aristas[k].flags & AristaPoligono::kMuroTramo);
        // A bend of 10 degrees would join the first two edges, so it is the missing kMuroTramo
        // that leaves them without a chain.
        EXPECT_EQ(p->aristas[k].cadena, -1);
    }
}

// A wall chain continues around a vertex through a low, walkable neighbour.
TEST(SectorMuros, TramoRodeaVertice) {
    // Two squares side by side at height 0, both against a high block along y = 100.
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                               "V 200 200\nV 0 200\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                               "POLIGONO 1 4 5 2 ALTURA 0 FLAGS TRANSITABLE\n"
                               "POLIGONO 3 2 5 6 7 ALTURA 200 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    s->MarcaMuros(false, false);
    s->MarcaTramos();
    // The two walls meet at vertex 2, (100, 100), but belong to different polygons. Going from one
    // to the other crosses the edge between the low squares, which is no wall because both are at
    // height 0.
    AristaPoligono* a = s->GetPoligono(0)->FindAristaHacia(s->GetPoligono(2));
    AristaPoligono* b = s->GetPoligono(1)->FindAristaHacia(s->GetPoligono(2));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->flags & AristaPoligono::kMuroTramo);
    ASSERT_TRUE(b->flags & AristaPoligono::kMuroTramo);
    // Two edges without a chain would both hold -1 and pass the equality check, so a real chain is
    // required first.
    EXPECT_GE(a->cadena, 0);
    EXPECT_EQ(a->cadena, b->cadena);
}
