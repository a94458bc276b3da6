// The demo harbour's breakable warehouse wall: a medium blast at its detector starts the script
// BRCH, which fires the prepared destructions and runs its seven kinds of event; the blasts break
// the wall line there.
#include "comun/MundoPuerto.h"
#include "EngineGrafico/GECapaSuperposicion.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/ObjetosMundo/GestorDestrozos.h"
#include "Juego/ObjetosMundo/GestorDetectoresExplosion.h"
#include "Juego/ObjetosMundo/GestorParedesRompibles.h"
#include "Juego/ObjetosMundo/GestorScriptsDestruccion.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The mission's animation graphics, which the broken-wall pieces' models need, for one test.
struct GraficosParedRota {
    GraficosParedRota() { ok = InitGraficosAnimacion() == 0; }
    ~GraficosParedRota() { LiberaGraficosAnimacion(); }
    bool ok = false;
};

TEST_F(MundoPuerto, ElMuroDelAlmacenLanzaSuScriptDeDestruccion) {
    GraficosParedRota graficos;
    ASSERT_TRUE(graficos.ok);
    GestoresMapa* g = mundo.gestoresMapa;
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->eventosDestruccion && g->destrozosLogicos && g->destrozosGraficos);
    ASSERT_EQ(g->eventosDestruccion->scripts.size(), 1u);
    const int32_t puerto1 = mundo.FindIndiceEscenario("PUERTO1");
    ASSERT_GE(puerto1, 0);
    EXPECT_EQ(g->eventosDestruccion->scripts[0]->activo, 0);
    std::set<int32_t> tipos;
    for (const auto& e : g->eventosDestruccion->scripts[0]->eventos) {
        tipos.insert(e->tipo);
        if (e->tipo == EV_DESTRUCCION_MAPA) {
            EXPECT_GE(e->objeto, 0) << "no block MURO1 in the scene";
        }
        if (e->tipo == EV_CREA_EXPLOSION) {
            EXPECT_EQ(e->escenario, puerto1);
            EXPECT_NE(e->poligono, nullptr) << "the second blast stands on no floor";
        }
    }
    EXPECT_EQ(tipos.size(), size_t(EV_NUM_TIPOS));
    EXPECT_EQ(g->destrozosLogicos->entradas.size(), 1u);
    EXPECT_EQ(g->destrozosGraficos->entradas.size(), 1u);

    const float pos[3] = {750, 95, 0};
    PoligonoSuelo* suelo = mundo.GetSector(uint32_t(puerto1))->FindPoligonoZ(pos[0], pos[1], pos[2]);
    ASSERT_NE(suelo, nullptr);
    ASSERT_EQ(mundo.AddExplosion(pos, suelo, 3, nullptr), 0);
    mundo.ActualizaExplosiones();
    mundo.ActualizaDetectoresExplosion();
    ASSERT_EQ(g->eventosDestruccion->scripts.size(), 1u);
    EXPECT_EQ(g->eventosDestruccion->scripts[0]->activo, 1);
    g->eventosDestruccion->Update();
    EXPECT_TRUE(g->destrozosLogicos->entradas.empty());
    EXPECT_TRUE(g->destrozosGraficos->entradas.empty());
    // The wall's breach is switched on in the scene.
    const Escenario* esc = mundo.GetEscenario(puerto1);
    ASSERT_NE(esc, nullptr);
    ASSERT_TRUE(esc->escena);
    const int32_t muro = esc->FindObjetoEscena("MURO1");
    EXPECT_NE(std::find(esc->bloquesEncendidos.begin(), esc->bloquesEncendidos.end(), muro),
              esc->bloquesEncendidos.end());
    // The scene's block manager took it: the first viewpoint now lists the breach's overlay image.
    const GECapaSuperposicion& capa = esc->escena->superbitmaps;
    ASSERT_GE(capa.listas.GetNumElementos(), 1);
    bool brecha = false;
    for (int32_t k = 0; k < capa.listas[0].GetNumElementos(); k++)
        brecha = brecha || capa.listas[0][k].item == esc->escena->superbitmaps.GetItem(1);
    EXPECT_TRUE(brecha);
    // The blasts broke the warehouse's wall line: one piece of broken wall stands in its middle.
    ASSERT_TRUE(g->paredesRompibles);
    ASSERT_EQ(g->paredesRompibles->lineas.size(), 1u);
    for (int i = 0; i < 12; i++) {
        mundo.ActualizaExplosiones();
        g->eventosDestruccion->Update();
    }
    ASSERT_EQ(g->paredesRompibles->piezas.size(), 1u);
    const ParedRota& pieza = *g->paredesRompibles->piezas[0];
    EXPECT_EQ(pieza.escenario, puerto1);
    EXPECT_NEAR(pieza.pos[1], 100.0f, 0.5f);
    EXPECT_GT(pieza.pos[0], 700.0f);
    EXPECT_LT(pieza.pos[0], 800.0f);
    EXPECT_NE(pieza.animador, nullptr);
    // The held camera lasts 50 ticks; the script is gone after it.
    for (int i = 13; i <= 50; i++) g->eventosDestruccion->Update();
    EXPECT_TRUE(g->eventosDestruccion->scripts.empty());
}

} // namespace
