// The search of a scenario's points: which points the list takes indoors and outdoors, the nearest
// first, the run and the look round at each, refused runs, and an empty list.
#include "SoldadoPatio.h"

#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

class BuscarPuntosSoldado : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    std::vector<PosMundo>& Puntos() { return escenarios.escenarios[0].puntosInteresantes; }
};

} // namespace

TEST_F(BuscarPuntosSoldado, FueraSoloLosCercanosYDentroTodos) {
    // The soldier at (100, 100): 399 and 400 units east, 1000 north.
    Puntos() = {Punto(499, 100), Punto(500, 100), Punto(100, 1100)};
    std::vector<PosMundo> lista;
    ASSERT_TRUE(CAS::ListaPuntosZona(b, lista));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].x, 499.0f);
    escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
    lista.clear();
    ASSERT_TRUE(CAS::ListaPuntosZona(b, lista));
    EXPECT_EQ(lista.size(), 3u);
    Puntos().clear();
    EXPECT_FALSE(CAS::ListaPuntosZona(b, lista));
    EXPECT_EQ(lista.size(), 3u) << "nothing added, nothing lost";
    Bicho sinSuelo{"SINSUELO9"};
    EXPECT_FALSE(CAS::ListaPuntosZona(sinSuelo, lista));
}

TEST_F(BuscarPuntosSoldado, ElMasCercanoPrimeroElPrimeroEnEmpateYSinSueloFuera) {
    std::vector<PosMundo> lista = {Punto(300, 100), PosMundo{101, 100, 0, nullptr}, Punto(100, 200), Punto(0, 100),
                                   Punto(100, 300)};
    const float esperados[][2] = {{100, 200}, {0, 100}, {300, 100}, {100, 300}};
    for (const auto& e : esperados) {
        const PosMundo p = CAS::SiguientePuntoBusqueda(lista, b);
        EXPECT_EQ(p.x, e[0]);
        EXPECT_EQ(p.y, e[1]);
        EXPECT_EQ(p.poligono, suelo);
    }
    EXPECT_TRUE(lista.empty()) << "the point without a floor was dropped";
    EXPECT_EQ(CAS::SiguientePuntoBusqueda(lista, b).poligono, nullptr);
}

TEST_F(BuscarPuntosSoldado, CorreAlMasCercanoMiraCienTicksYSigue) {
    Puntos() = {Punto(300, 100), Punto(150, 100)};
    s.IniciaBuscarPuntosZona();
    ASSERT_TRUE(EnAccion(31));
    EXPECT_EQ(s.fase, 103);
    EXPECT_EQ(s.puntosDeZona, 1);
    EXPECT_EQ(gm->destino.x, 150.0f);
    EXPECT_EQ(gm->corre, 1);
    EXPECT_EQ(gm->velocidadOrden, 5.5f);
    EXPECT_EQ(gm->flagsOrden, 0x40) << "a scenario point in his own scenario";
    ASSERT_EQ(s.puntosZona.size(), 1u);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 103);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 104);
    EXPECT_EQ(s.ticksBusqueda, 100);
    for (int i = 0; i < 99; ++i) s.ActualizaAccion();
    EXPECT_EQ(s.fase, 104);
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 103);
    EXPECT_EQ(gm->destino.x, 300.0f);
    EXPECT_TRUE(s.puntosZona.empty());
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 104);
    for (int i = 0; i < 100; ++i) s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(31));
    EXPECT_EQ(s.puntosDeZona, 0);
}

TEST_F(BuscarPuntosSoldado, UnPuntoDadoOSinPuntosOTodosRechazados) {
    // A point given (not the scenario's): the run takes path option 1 as well.
    s.puntosZona = {Punto(200, 100)};
    s.PreparaAccion();
    s.IniciaBuscarPuntos();
    ASSERT_TRUE(EnAccion(31));
    EXPECT_EQ(gm->flagsOrden, 0x41);
    s.AbandonaAccion();

    // No points in the scenario: back to his duties.
    s.IniciaBuscarPuntosZona();
    EXPECT_FALSE(EnAccion(31));
    // Every run refused: the search ends in its first phase.
    Puntos() = {Punto(300, 100), Punto(150, 100)};
    gm->rechaza = 1;
    const int antes = gm->ordenes;
    s.IniciaBuscarPuntosZona();
    EXPECT_FALSE(EnAccion(31));
    EXPECT_EQ(gm->ordenes - antes, 2);
}
