// The backpack grid: placing items of their own sizes, the fit test and the saved grid.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

class Mochila : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        c.VaciaColocaciones();
        for (auto& o : objetos) o->dimCuad = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    // An item of w by h cells, registered under its own token.
    Bicho* Item(int32_t w, int32_t h) {
        char token[16];
        std::snprintf(token, sizeof(token), "ITEM%zu", objetos.size());
        objetos.push_back(std::make_unique<Bicho>(token));
        dims.push_back(std::make_unique<DimCuad>());
        dims.back()->dimX = w, dims.back()->dimY = h;
        Bicho* o = objetos.back().get();
        o->dimCuad = dims.back().get();
        RegistraBichos(mundo, {o});
        return o;
    }
    static bool En(const CuadriculaMochila& g, const Bicho* o, int32_t x, int32_t y) {
        const ColocacionMochila* p = g.FindItem(o);
        return p && p->x == x && p->y == y;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    CuadriculaMochila c;
    std::vector<std::unique_ptr<Bicho>> objetos;
    std::vector<std::unique_ptr<DimCuad>> dims;
};

} // namespace

TEST_F(Mochila, LosHuecosLibresSeLlenanDeArribaAIzquierda) {
    ASSERT_EQ(c.Init(nullptr, 4, 3, 1), 0);
    Bicho* items[3] = {Item(2, 1), Item(2, 1), Item(2, 1)};
    for (Bicho* o : items) ASSERT_EQ(c.AddItemLibre(o, false), 0);
    EXPECT_TRUE(En(c, items[0], 0, 0));
    EXPECT_TRUE(En(c, items[1], 2, 0));
    EXPECT_TRUE(En(c, items[2], 0, 1));
    // Cell lookups see each item's whole footprint.
    EXPECT_EQ(c.GetColocacionEn(3, 0)->objeto, items[1]);
    EXPECT_EQ(c.GetColocacionEn(1, 1)->objeto, items[2]);
    EXPECT_EQ(c.GetColocacionEn(2, 1), nullptr);

    // A 1x3 item fits only in row 0, and here every column of row 0 is taken.
    Bicho* alto = Item(1, 3);
    int32_t x = -7, y = -7;
    EXPECT_FALSE(c.FindHueco(alto, &x, &y));
    EXPECT_EQ(x, -7); // outputs untouched on failure
    EXPECT_EQ(c.AddItemLibre(alto, false), 1);
    EXPECT_EQ(c.FindItem(alto), nullptr);
}

TEST_F(Mochila, ElBordeDeLaCuadriculaLimitaLaHuella) {
    ASSERT_EQ(c.Init(nullptr, 4, 3, 1), 0);
    Bicho* alto = Item(1, 3);
    struct Caso {
        int32_t x, y;
        bool rotado, cabe;
    } casos[] = {
        {0, 0, false, true}, {3, 0, false, true}, {0, 1, false, false}, {0, 2, false, false},
        {1, 0, true, true},  {2, 0, true, false}, {1, 2, true, true},   {0, 3, true, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y << (k.rotado ? " rotated" : ""));
        ColocacionMochila* otra = reinterpret_cast<ColocacionMochila*>(1);
        EXPECT_EQ(c.Cabe(alto, k.x, k.y, k.rotado, &otra, nullptr), k.cabe);
        EXPECT_EQ(otra, nullptr);
    }
    int32_t x = -1, y = -1;
    ASSERT_TRUE(c.FindHueco(alto, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // An empty grid, as after Reset, fits nothing.
    c.Reset();
    EXPECT_FALSE(c.Cabe(Item(1, 1), 0, 0, false, nullptr, nullptr));
    EXPECT_FALSE(c.FindHueco(alto, &x, &y));
}

TEST_F(Mochila, CabeSobreUnSoloOtroObjeto) {
    ASSERT_EQ(c.Init(nullptr, 4, 3, 1), 0);
    Bicho* a = Item(2, 1);
    Bicho* b = Item(2, 1);
    Bicho* grande = Item(2, 2);
    ASSERT_EQ(c.AddItem(a, 0, 0, false), 0);
    ASSERT_EQ(c.AddItem(b, 2, 0, false), 0);
    ColocacionMochila* otra = nullptr;
    // Over a and b: refused, the first one met stays reported.
    EXPECT_FALSE(c.Cabe(grande, 1, 0, false, &otra, nullptr));
    EXPECT_EQ(otra, c.FindItem(a));
    // Over both cells of b only: accepted, b reported.
    EXPECT_TRUE(c.Cabe(grande, 2, 0, false, &otra, nullptr));
    EXPECT_EQ(otra, c.FindItem(b));
    // The excluded item's cells count as free: a swap tested in one call.
    EXPECT_TRUE(c.Cabe(grande, 1, 0, false, &otra, b));
    EXPECT_EQ(otra, c.FindItem(a));
    EXPECT_TRUE(c.Cabe(grande, 2, 0, false, &otra, b));
    EXPECT_EQ(otra, nullptr);
    // The item's own record never blocks it.
    EXPECT_TRUE(c.Cabe(a, 1, 1, false, &otra, nullptr));
    EXPECT_EQ(otra, nullptr);
    EXPECT_TRUE(c.Cabe(a, 1, 0, false, &otra, nullptr));
    EXPECT_EQ(otra, c.FindItem(b));
    c.RemoveItem(b);
    EXPECT_TRUE(c.Cabe(a, 1, 0, false, &otra, nullptr));
    EXPECT_EQ(otra, nullptr);
}

TEST_F(Mochila, LevantadosYForzados) {
    ASSERT_EQ(c.Init(nullptr, 3, 2, 1), 0);
    Bicho* a = Item(1, 1);
    Bicho* b = Item(1, 1);
    ASSERT_EQ(c.AddItemLibre(a, false), 0);
    // A forced addition goes to (0, 0) over a; a lookup there finds the older record.
    ASSERT_EQ(c.AddItemLibre(b, true), 0);
    EXPECT_TRUE(En(c, b, 0, 0));
    EXPECT_EQ(c.GetColocacionEn(0, 0)->objeto, a);

    // A lifted record frees its cells and is not found, but moves and goes all the same.
    c.FindItem(a)->levantado = 1;
    EXPECT_EQ(c.FindItem(a), nullptr);
    EXPECT_EQ(c.GetColocacionEn(0, 0)->objeto, b);
    c.MueveItem(a, 2, 1, false);
    c.FindItem(b)->levantado = 1;
    EXPECT_EQ(c.GetColocacionEn(0, 0), nullptr);
    EXPECT_EQ(c.GetColocacionEnExcepto(2, 1, nullptr, nullptr), nullptr);
    c.RemoveItem(a);
    EXPECT_EQ(c.GetNumColocaciones(), 1);
    // Moving or removing an item with no record does nothing.
    c.MueveItem(a, 1, 1, false);
    c.RemoveItem(a);
    EXPECT_EQ(c.GetNumColocaciones(), 1);

    // Additions are refused while the list is walked.
    IteradorLista<ColocacionMochila*> it(c.colocaciones);
    EXPECT_EQ(c.AddItem(a, 1, 0, false), 1);
    EXPECT_EQ(c.AddItemLibre(a, false), 1);
    it.Release();
    EXPECT_EQ(c.AddItem(a, 1, 0, false), 0);
}

TEST_F(Mochila, UnRotadoOcupaSuHuellaGirada) {
    ASSERT_EQ(c.Init(nullptr, 3, 3, 1), 0);
    Bicho* a = Item(1, 3);
    ASSERT_EQ(c.AddItem(a, 0, 0, true), 0); // lies as 3 by 1
    EXPECT_EQ(c.GetColocacionEn(2, 0)->objeto, a);
    EXPECT_EQ(c.GetColocacionEn(0, 1), nullptr);
    int32_t x = -1, y = -1;
    ASSERT_TRUE(c.FindHueco(Item(1, 1), &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
}

TEST_F(Mochila, ElGuardadoVaCampoACampo) {
    ASSERT_EQ(c.Init(Item(1, 1), 4, 3, 2), 0);
    Bicho* a = Item(2, 1);
    ASSERT_EQ(c.AddItem(a, 2, 1, true), 0);
    c.FindItem(a)->levantado = 1;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const std::vector<uint8_t> esperado = {
        1,                                            // set
        4, 0, 0, 0, 3,   0,   0,   0,   2,   0, 0, 0, // width, height, graphic
        6, 0, 0, 0, 'I', 'T', 'E', 'M', '0', 0,       // owner
        1, 0, 0, 0,                                   // count
        2, 0, 0, 0, 1,   0,   0,   0,   1,            // column, row, rotated
        6, 0, 0, 0, 'I', 'T', 'E', 'M', '1', 0,       // item
    };
    EXPECT_EQ(BytesEscritos(w), esperado);

    CuadriculaMochila l;
    ASSERT_EQ(l.Serializa(0, Lector(esperado).get()), 0);
    EXPECT_EQ(l.cargado, 1);
    EXPECT_EQ(l.ancho, 4);
    EXPECT_EQ(l.grafico, 2);
    EXPECT_EQ(l.dueno, objetos[0].get());
    const ColocacionMochila* p = l.FindItem(a); // the lifted flag is not kept
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->rotado, 1);

    // An unset grid stores its set byte only; an empty one, no owner (an empty name) and a count of 0.
    CuadriculaMochila vacia;
    StreamGrabacionEscritura w0(16, 16);
    ASSERT_EQ(vacia.Serializa(1, &w0), 0);
    EXPECT_EQ(BytesEscritos(w0), std::vector<uint8_t>{0});
    ASSERT_EQ(vacia.Init(nullptr, 1, 1, 5), 0);
    StreamGrabacionEscritura w1(16, 16);
    ASSERT_EQ(vacia.Serializa(1, &w1), 0);
    EXPECT_EQ(BytesEscritos(w1),
              (std::vector<uint8_t>{1, 1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Mochila, UnGuardadoMaloDejaLaCuadriculaVacia) {
    const std::vector<uint8_t> bueno = {
        1, 4, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, // set, size, graphic, no owner
        2, 0, 0, 0,                                        // count
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,             // (0, 0), no item
        3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,             // (3, 2), no item
    };
    struct Caso {
        const char* nombre;
        size_t corte; // bytes kept (0: all)
        std::vector<std::pair<size_t, uint8_t>> cambios;
    } casos[] = {
        {"bueno", 0, {}},
        {"cortado en el tamano", 8, {}},
        {"cortado en la segunda", bueno.size() - 3, {}},
        {"columna fuera", 0, {{34, 4}}},
        {"fila negativa", 0, {{38, 0xff}, {39, 0xff}, {40, 0xff}, {41, 0xff}}},
        {"ancho enorme", 0, {{4, 0x7f}}},
        {"cuenta negativa", 0, {{20, 0x80}}},
        {"cuenta de mas", 0, {{17, 3}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        std::vector<uint8_t> d = bueno;
        for (auto [i, v] : k.cambios) d[i] = v;
        if (k.corte) d.resize(k.corte);
        CuadriculaMochila l;
        const bool vale = std::strcmp(k.nombre, "bueno") == 0;
        EXPECT_EQ(l.Serializa(0, Lector(d).get()), vale ? 0 : 1);
        EXPECT_EQ(l.cargado, vale ? 1 : 0);
        EXPECT_EQ(l.GetNumColocaciones(), vale ? 2 : 0);
    }
}

TEST_F(Mochila, ElArmaDeLaCuadriculaDeUnaPersonaDeLaChusma) {
    struct Caso {
        uint32_t tipoDueno;
        int32_t grafico;
        uint32_t tipoArma;
        int32_t x;
        bool tiene;
    };
    const Caso casos[] = {
        {TPB_CHUSMA, 2, TPB_RIFLE, 0, true},     {TPB_CHUSMA, 3, TPB_PISTOLA, 0, true},
        {TPB_CHUSMA, 4, TPB_BAZOOKA, 0, true},   {TPB_CHUSMA, 2, TPB_PISTOLA, 0, false},
        {TPB_CHUSMA, 3, TPB_RIFLE, 0, false},    {TPB_CHUSMA, 5, TPB_RIFLE, 0, false},
        {TPB_CHUSMA, 2, TPB_RIFLE, 1, false}, // the weapon away from the first cell
        {TPB_PISTOLA, 3, TPB_PISTOLA, 0, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.grafico << " " << k.tipoArma << " " << k.x);
        Bicho persona{"PERSONA"};
        persona.tipo = k.tipoDueno;
        CuadriculaMochila g;
        ASSERT_EQ(g.Init(&persona, 4, 2, k.grafico), 0);
        Bicho* arma = Item(1, 1);
        arma->tipo = k.tipoArma;
        ASSERT_EQ(g.AddItem(arma, k.x, 0, false), 0);
        EXPECT_FALSE(HasArmaEnCuadricula(&persona)); // no grid on the entity yet
        persona.cuadricula = &g;
        EXPECT_EQ(HasArmaEnCuadricula(&persona), k.tiene);
        persona.cuadricula = nullptr;
        g.VaciaColocaciones();
    }
    EXPECT_FALSE(HasArmaEnCuadricula(nullptr));
}
