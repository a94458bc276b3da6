// The path overlays: the segment network with its kept curves, the invasion map and the route-node
// walks, over two small sectors.
#include "comun/CamaraCenitalTrazas.h"
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/EstadoRutaNodos.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "comun/LienzoPrueba.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Draws each path overlay onto a small in-memory canvas and reads the pixels back, so the checks
// bear on what a viewer would see. The fixture sets up two sectors and two graphs of one segment
// each, and the tests hand the curve cache its tick and mission through Actualiza before drawing
// the segments. The camera's scenario or the sector passed to the overlay decides what appears;
// the tests vary it to see the rest stay hidden.
class TrazasRedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InstalaSectoresPrueba(tabla_, {{3, 0, 4}, {3, 0, 4}}), 0);
        // Group 0 lies in scenario 1, group 1 in scenario 0; each one flagged segment.
        for (int32_t escenario : {1, 0}) {
            // Group number and scenario number differ here, so drawing code that took one for the
            // other would fail the tests.
            GrafoManiobras* g = grafos_.AddGrafo(escenario);
            g->AddNodo(1)->SetPos(0, 0, 0);
            g->AddNodo(2)->SetPos(100, 0, 0);
            const float r[2] = {100, 0};
            // Both r vectors equal the step from node 1 to node 2, so the curve expected is the
            // straight line along y 0 that the pixel checks look for.
            TramoRed* t = g->AddTramo(7, 1, 2, r, r);
            ASSERT_NE(t, nullptr);
            t->maniobra = 3;
        }
    }
    std::set<uint16_t> Colores() {
        const std::vector<uint16_t> p = lienzo_.Pixeles();
        return std::set<uint16_t>(p.begin(), p.end());
    }
    // Rows are 400 pixels long, the canvas width: (130, 100) is index 100 * 400 + 130 = 40130.
    // There is no range check, so x must stay in 0..399 and y in 0..199.
    uint16_t Pixel(int32_t x, int32_t y) { return lienzo_.Pixeles()[size_t(y * 400 + x)]; }
    uint16_t Color(uint8_t r, uint8_t g, uint8_t b) { return lienzo_.area.GetColor(r, g, b); }

    TablaSectores tabla_;
    ListaGrafosManiobras grafos_;
    CacheRailesTraza cache_;
    vista_prueba::LienzoMemoria lienzo_{400, 200};
};

TEST_F(TrazasRedTest, LaCacheDeRailesSeRehaceTrasReinicioUOtraMision) {
    // The steps run in order on one cache, each judged against the state the earlier ones left:
    // going from tick 12 to 5 forces a rebuild. The two long names share their first 31 characters
    // and differ only in the 32nd.
    struct Paso {
        uint32_t tick;
        const char* mision;
        bool rehace;
    } pasos[] = {
        {10, "PUERTO1", true},
        {11, "puerto1", false}, // the name is compared without case
        {12, "PUERTO1", false},
        {5, "PUERTO1", true}, // the mission restarted
        {5, "PUERTO2", true}, // another mission at the same tick
        {6, "UNA_MISION_DE_NOMBRE_MUY_LARGO_A", true},
        {7, "UNA_MISION_DE_NOMBRE_MUY_LARGO_B", false}, // only 31 characters are kept
    };
    for (const Paso& p : pasos) {
        cache_.Actualiza(grafos_, p.tick, p.mision);
        EXPECT_EQ(cache_.reconstruir, p.rehace) << p.tick << " " << p.mision;
        if (!cache_.reconstruir) continue;
        ASSERT_EQ(cache_.puntos.size(), 1u);
        EXPECT_TRUE(cache_.puntos[0].empty());
        // While the viewer shows another group's scenario the rebuild waits.
        DibujaRailesTraza(lienzo_.area, CamaraCenitalTrazas(0), grafos_, tabla_, cache_);
        EXPECT_TRUE(cache_.reconstruir);
        DibujaRailesTraza(lienzo_.area, CamaraCenitalTrazas(1), grafos_, tabla_, cache_);
        EXPECT_FALSE(cache_.reconstruir);
        ASSERT_EQ(cache_.puntos[0].size(), 64u);
        // The last of the 64 samples falls on the end node, so the kept curve does not stop short
        // of it.
        EXPECT_FLOAT_EQ(cache_.puntos[0].back().x, 100);
    }
}

TEST_F(TrazasRedTest, ManiobraSoloEnElGrupoCero) {
    cache_.Actualiza(grafos_, 1, "PUERTO1");
    struct Caso {
        int32_t escenario;
        bool dibuja, maniobra;
    } casos[] = {{1, true, true}, {0, true, false}, {2, false, false}, {-1, false, false}};
    for (const Caso& c : casos) {
        // Colours are searched for over the whole canvas, so whatever the previous case drew has
        // to go first.
        lienzo_.Llena(0);
        DibujaRailesTraza(lienzo_.area, CamaraCenitalTrazas(c.escenario), grafos_, tabla_, cache_);
        const std::set<uint16_t> colores = Colores();
        EXPECT_EQ(colores.count(Color(255, 0, 0)) > 0, c.dibuja) << c.escenario;
        EXPECT_EQ(colores.count(0xFFFF) > 0, c.dibuja) << c.escenario;
        EXPECT_EQ(colores.count(Color(0, 255, 0)) > 0, c.maniobra) << c.escenario;
        if (c.dibuja) {
            EXPECT_EQ(Pixel(130, 100), 0xFFFF); // the curve between the nodes
        }
    }
    // Without the flag the first group shows only the segment's number.
    grafos_.GetGrafo(0)->GetTramo(0)->maniobra = 0;
    lienzo_.Llena(0);
    DibujaRailesTraza(lienzo_.area, CamaraCenitalTrazas(1), grafos_, tabla_, cache_);
    EXPECT_FALSE(Colores().count(Color(0, 255, 0)));
}

TEST_F(TrazasRedTest, MapaInvasionPorTimerYSector) {
    Sector* s0 = tabla_.GetSector(0);
    Sector* s1 = tabla_.GetSector(1);
    MapaInvasion mapa;
    NodoMapaInvasion* a = mapa.AddNodo("NODO_A", PosMundo{0, 0, 0, s0->GetPoligono(0)});
    NodoMapaInvasion* b = mapa.AddNodo("", PosMundo{200, 0, 0, s0->GetPoligono(1)});
    NodoMapaInvasion* fuera = mapa.AddNodo("", PosMundo{0, 80, 0, s1->GetPoligono(0)});
    AristaMapaInvasion* e = mapa.AddArista(1, a, b);
    AristaMapaInvasion* otra = mapa.AddArista(2, a, fuera);
    ASSERT_TRUE(e && otra);
    // Green and blue fall from 255 to 0 as the timer goes from 0 to 1024. At 512 the fall is 512 *
    // 255 / 1024 = 127 in whole numbers, which leaves 128.
    struct Caso {
        int32_t timer;
        uint16_t color;
    } casos[] = {{0, Color(255, 255, 255)}, {512, Color(255, 128, 128)}, {1024, Color(255, 0, 0)}};
    for (const Caso& c : casos) {
        e->timer = c.timer;
        lienzo_.Llena(0);
        DibujaMapaInvasionTraza(lienzo_.area, CamaraCenitalTrazas(0), mapa, s0);
        EXPECT_EQ(Pixel(150, 100), c.color) << c.timer;
        // The edge to the node of the other sector is not drawn.
        EXPECT_EQ(Pixel(100, 150), 0) << c.timer;
    }
    EXPECT_TRUE(Colores().count(Color(255, 0, 0))); // the token
    // A passage character in the sector stands in for the end outside it.
    Bicho paso("PUERTA_1");
    paso.pos[0] = 0, paso.pos[1] = 60, paso.poligono = s0->GetPoligono(2);
    otra->bichoPaso = &paso;
    lienzo_.Llena(0);
    DibujaMapaInvasionTraza(lienzo_.area, CamaraCenitalTrazas(0), mapa, s0);
    EXPECT_NE(Pixel(100, 130), 0);
    // paso is destroyed before mapa when the test ends, so the edge drops its pointer first.
    otra->bichoPaso = nullptr;
    lienzo_.Llena(0);
    DibujaMapaInvasionTraza(lienzo_.area, CamaraCenitalTrazas(0), mapa, nullptr);
    EXPECT_EQ(Colores(), (std::set<uint16_t>{0}));
}

TEST_F(TrazasRedTest, RutaDeNodosSoloEnSuSector) {
    // The route table is static: it has to exist before Crea, and the route is destroyed before
    // the table is freed. The overlay is never handed the route and has to find it there.
    ASSERT_EQ(RutaNodos::InitTabla(2), 0);
    RutaNodos* r = nullptr;
    ASSERT_EQ(RutaNodos::Crea(&r), 0);
    r->secuencia = std::make_unique<EstadoRutaNodos>();
    r->secuencia->sector = 0;
    GrafoManiobras* g = grafos_.GetGrafo(1);
    r->secuencia->nodos = {g->GetNodo(0), g->GetNodo(1)};
    for (int32_t escenario : {0, 1}) {
        lienzo_.Llena(0);
        DibujaRutasNodosTraza(lienzo_.area, CamaraCenitalTrazas(escenario), tabla_.GetSector(escenario));
        EXPECT_EQ(Pixel(150, 100), escenario == 0 ? 0xFFFF : 0) << escenario;
    }
    RutaNodos::Destruye(&r);
    RutaNodos::LiberaTabla();
}

} // namespace
