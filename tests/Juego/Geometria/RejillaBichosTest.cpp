// Character grids: cells, the cell lists and their emptying, obstacle and object arrays.
#include "Juego/Geometria/RejillaBichos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A character standing at (x, y) with an optional cylinder; the volume is the test's.
struct BichoPrueba {
    // Grids store the address of b, and b.volumen may point at the cilindro beside it, so a
    // BichoPrueba must stay where it was built. Tests with many of them hold each through a
    // unique_ptr.
    Bicho b{"PRUEBA"};
    ColisionCilindro cilindro;
    BichoPrueba(float x, float y, float radio = -1, int32_t bando = BANDO_ALEMAN) {
        b.pos[0] = x, b.pos[1] = y;
        b.bando = bando;
        if (radio >= 0) {
            cilindro.Set(100, radio);
            b.volumen = &cilindro;
        }
    }
    // cilindro is declared after b and so is destroyed first; clearing the pointer keeps b from
    // being destroyed while it refers to a dead volume.
    ~BichoPrueba() { b.volumen = nullptr; }
};

std::vector<Bicho*> Lista(const RejillaBichos& r, int32_t columna, int32_t fila) {
    std::vector<Bicho*> v;
    if (const CeldaBichos* c = r.GetCeldaEn(columna, fila)) r.RecorreBichos(*c, [&](Bicho* b) { v.push_back(b); });
    return v;
}

// Copies the cell's obstacle array in stored order, so later grid changes do not alter a result. A
// cell off the grid and a cell with no array yet both give an empty vector.
std::vector<Bicho*> Obstaculos(const RejillaBichos& r, int32_t columna, int32_t fila) {
    const CeldaBichos* c = r.GetCeldaEn(columna, fila);
    if (!c || !c->obstaculos) return {};
    return std::vector<Bicho*>(c->obstaculos->entradas.get(), c->obstaculos->entradas.get() + c->obstaculos->num);
}

} // namespace

TEST(RejillaBichos, Celdas) {
    RejillaBichos r;
    EXPECT_EQ(r.Vacia(), 1); // not built
    // The last argument is 10, yet the shift of 6 means cells of 64. The maximum 63 gives (63 + 1)
    // / 64 + 1 = 2 columns, and 127 gives 128 / 64 + 1 = 3 rows.
    ASSERT_EQ(r.Init(0, 0, 63, 127, 10), 0);
    EXPECT_EQ(r.GetColumnas(), 2);
    EXPECT_EQ(r.GetFilas(), 3);
    EXPECT_EQ(r.GetDesplazamiento(), 6);
    // GetCelda may answer off the grid: 1e6 / 64 is 15625. 1e30 is held to 2147483520, the largest
    // float below 2^31, which over 64 gives 33554430; NaN counts as 0. GetCeldaAcotada stops at
    // the cell holding the maximum, 63 / 64 = 0 and 127 / 64 = 1, and not at the last column or
    // row.
    struct Caso {
        float x, y;
        int32_t columna, fila;   // GetCelda
        int32_t columnaA, filaA; // GetCeldaAcotada
    } casos[] = {
        {0, 0, 0, 0, 0, 0},
        {63.9f, 64, 0, 1, 0, 1},
        {-0.5f, -0.5f, 0, 0, 0, 0}, // truncated toward zero
        {-64.5f, 10, -1, 0, 0, 0},
        {1e6f, -1e6f, 15625, -15625, 0, 0},
        {1e30f, 1e30f, 33554430, 33554430, 0, 1},
        {NAN, 200, 0, 3, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        int32_t columna = -9, fila = -9;
        r.GetCelda(c.x, c.y, columna, fila);
        EXPECT_EQ(columna, c.columna);
        EXPECT_EQ(fila, c.fila);
        r.GetCeldaAcotada(c.x, c.y, columna, fila);
        EXPECT_EQ(columna, c.columnaA);
        EXPECT_EQ(fila, c.filaA);
    }
    EXPECT_EQ(r.GetCeldaEn(2, 0), nullptr);
    EXPECT_EQ(r.GetCeldaEn(0, -1), nullptr);
}

TEST(RejillaBichos, ListasRecientePrimeroYVaciado) {
    RejillaBichos r;
    ASSERT_EQ(r.Init(0, 0, 300, 300, 64), 0);
    BichoPrueba a(10, 10), b(20, 30, -1, BANDO_ALIADO), c(200, 200);
    Dummy e;
    e.pos[0] = e.pos[1] = 5;
    // a, b and e share cell (0, 0), while c falls at 200 / 64 = 3 on both axes. Null arguments add
    // nothing: the counters end at 3 characters and 1 entity.
    r.AddBicho(&a.b);
    r.AddBicho(&b.b);
    r.AddBicho(nullptr);
    r.AddEnte(&e);
    r.AddEnte(nullptr);
    r.AddBicho(&c.b);
    EXPECT_EQ(Lista(r, 0, 0), (std::vector<Bicho*>{&b.b, &a.b}));
    EXPECT_EQ(r.GetNumCeldasUsadas(), 2); // the first cell once, however many entries
    EXPECT_EQ(r.contadores[0], 3);
    EXPECT_EQ(r.contadores[1], 1);
    EXPECT_TRUE(r.HayAliado());
    EXPECT_TRUE(r.GetCeldaEn(0, 0)->hayAliado);
    EXPECT_FALSE(r.GetCeldaEn(3, 3)->hayAliado);

    EXPECT_EQ(r.Vacia(), 0);
    EXPECT_TRUE(Lista(r, 0, 0).empty());
    EXPECT_TRUE(r.GetCeldaEn(0, 0)->ListasVacias());
    EXPECT_FALSE(r.HayAliado());
    EXPECT_EQ(r.GetNumCeldasUsadas(), 0);
    EXPECT_EQ(r.contadores[0], 0);
    // Refilled after the rewind.
    r.AddBicho(&c.b);
    EXPECT_EQ(Lista(r, 3, 3), (std::vector<Bicho*>{&c.b}));
}

// Positions outside the bounds land in the nearest edge cell and are emptied with the rest.
TEST(RejillaBichos, FueraDeLimitesAcotado) {
    RejillaBichos r;
    ASSERT_EQ(r.Init(0, 0, 127, 127, 64), 0);
    BichoPrueba lejos(-5000, 1e9f), lejos2(1e9f, -1e9f);
    r.AddBicho(&lejos.b);
    r.AddBicho(&lejos2.b);
    EXPECT_EQ(Lista(r, 0, 1), (std::vector<Bicho*>{&lejos.b}));
    EXPECT_EQ(Lista(r, 1, 0), (std::vector<Bicho*>{&lejos2.b}));
    r.Vacia();
    EXPECT_TRUE(Lista(r, 0, 1).empty());
}

// More cells than the used-cell array first holds, and more nodes than one block.
TEST(RejillaBichos, Crecimiento) {
    RejillaBichos r;
    ASSERT_EQ(r.Init(0, 0, 64 * 30 - 1, 64 * 30 - 1, 64), 0);
    std::vector<std::unique_ptr<BichoPrueba>> bichos;
    // Each character gets a cell of its own, column i % 30 and row i / 30. Index 899 stands at 29
    // * 64 + 1 = 1857 on both axes, cell (29, 29).
    for (int32_t i = 0; i < 900; i++)
        bichos.push_back(std::make_unique<BichoPrueba>((i % 30) * 64 + 1, (i / 30) * 64 + 1));
    for (int pasada = 0; pasada < 2; pasada++) {
        for (auto& b : bichos) r.AddBicho(&b->b);
        // Repeated characters are not filtered out: the entries double to 1800, the used cells
        // stay at 900, and cell (29, 29) lists the same character twice.
        for (auto& b : bichos) r.AddBicho(&b->b);
        EXPECT_EQ(r.GetNumCeldasUsadas(), 900);
        EXPECT_EQ(r.contadores[0], 1800);
        EXPECT_EQ(Lista(r, 29, 29), (std::vector<Bicho*>{&bichos[899]->b, &bichos[899]->b}));
        r.Vacia();
    }
}

TEST(RejillaBichos, Obstaculos) {
    RejillaBichos r;
    ASSERT_EQ(r.Init(0, 0, 300, 300, 64), 0);
    // The cylinder's extent picks the cells. otro spans 54 to 74 and cil 60 to 80, so both reach
    // the four cells around (64, 64); ultimo spans 95 to 105 and stays in (1, 1).
    BichoPrueba otro(64, 64, 10), cil(70, 70, 10), ultimo(100, 100, 5), sinVolumen(70, 70);
    RejillaObstaculos::AddBicho(r, &otro.b);
    RejillaObstaculos::AddBicho(r, &cil.b);
    RejillaObstaculos::AddBicho(r, &ultimo.b);
    RejillaObstaculos::AddBicho(r, &sinVolumen.b);
    // A character counts once however many cells it covers, and one without a volume is neither
    // stored nor counted.
    EXPECT_EQ(r.contadores[2], 3);
    EXPECT_EQ(Obstaculos(r, 0, 0), (std::vector<Bicho*>{&otro.b, &cil.b}));
    EXPECT_EQ(Obstaculos(r, 1, 1), (std::vector<Bicho*>{&otro.b, &cil.b, &ultimo.b}));
    for (auto [c, f] : {std::pair{0, 1}, {1, 0}})
        EXPECT_EQ(Obstaculos(r, c, f), (std::vector<Bicho*>{&otro.b, &cil.b}));
    EXPECT_TRUE(Obstaculos(r, 2, 2).empty());

    // Removal closes the gap and keeps the others in order. The counter drops by one although cil
    // was in four cells.
    RejillaObstaculos::QuitaBicho(r, &cil.b);
    EXPECT_EQ(r.contadores[2], 2);
    EXPECT_EQ(Obstaculos(r, 0, 0), (std::vector<Bicho*>{&otro.b}));
    EXPECT_EQ(Obstaculos(r, 1, 1), (std::vector<Bicho*>{&otro.b, &ultimo.b}));
    RejillaObstaculos::QuitaBicho(r, &cil.b); // no longer there
    EXPECT_EQ(r.contadores[2], 2);

    // Emptying the lists leaves the arrays alone (the counters restart); cells beyond the grid
    // are skipped.
    r.Vacia();
    EXPECT_EQ(Obstaculos(r, 1, 1).size(), 2u);
    EXPECT_EQ(r.contadores[2], 0);
    BichoPrueba borde(-20, -20, 30);
    RejillaObstaculos::AddBicho(r, &borde.b);
    EXPECT_EQ(Obstaculos(r, 0, 0).back(), &borde.b);
    EXPECT_EQ(r.contadores[2], 1);
    // Obstacles are not pulled to an edge cell as list entries are: this one spans -530 to -470,
    // touches no cell and is not counted.
    BichoPrueba fuera(-500, -500, 30);
    RejillaObstaculos::AddBicho(r, &fuera.b);
    EXPECT_EQ(r.contadores[2], 1);
}

TEST(RejillaBichos, ArraysCrecenDeCuatroEnCuatro) {
    RejillaBichos r;
    ASSERT_EQ(r.Init(0, 0, 300, 300, 64), 0);
    std::vector<std::unique_ptr<BichoPrueba>> bichos;
    for (int i = 0; i < 13; i++) bichos.push_back(std::make_unique<BichoPrueba>(10, 10, 1));
    for (auto& b : bichos) RejillaObjetos::AddBicho(r, &b->b);
    const ArrayBichos* a = r.GetCeldaEn(0, 0)->objetos.get();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->num, 13);
    // Thirteen entries need four steps of 4.
    EXPECT_EQ(a->capacidad, 16);
    EXPECT_EQ(r.contadores[3], 13);
    // The twelve later entries move down one place, so index 11 now holds the character that was
    // at 12.
    RejillaObjetos::QuitaBicho(r, &bichos[0]->b);
    EXPECT_EQ(a->num, 12);
    EXPECT_EQ(a->entradas[0], &bichos[1]->b);
    EXPECT_EQ(a->entradas[11], &bichos[12]->b);
    EXPECT_EQ(a->bloqueo, 0);
}
